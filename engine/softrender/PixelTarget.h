#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/softrender/PixelRect.h"

namespace engine {

/// The 32-bit pixels (0x00RRGGBB, the top byte unused) a canvas draws into, not owned.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from the start of one row to the next

    uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    PixelRect bounds() const { return PixelRect{0, 0, width, height}; }
};

}  // namespace engine
