#pragma once

#include <cstdint>

#include "engine/softrender/kernels/BlendRow.h"

namespace engine {

/// The one premultiplied pixel `colour` over each of `count` pixels of `out`; a solid
/// colour fills them.
template <class L>
void overColourRow(uint32_t* out, int count, uint32_t colour) {
    struct Colour {
        typename L::Pixels pixels;
        typename L::Pixels at(int) const { return pixels; }
        typename L::Pixels first(int) const { return pixels; }
    };
    blendRow<L>(out, Colour{L::splat(colour)}, count);
}

}  // namespace engine
