#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// A decoded picture's 32-bit pixels as they came, colours not yet multiplied by their alpha;
/// not owned.
struct StraightPixels {
    /// How a pixel's bytes are laid out in its 32-bit value, from the top byte down.
    enum class Order { Argb, Abgr, Xrgb /* no alpha: opaque */ };

    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from the start of one row to the next
    Order order = Order::Argb;

    const uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

}  // namespace engine
