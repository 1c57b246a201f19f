#pragma once

#include <cstdint>

#include "engine/softrender/kernels/BlendRow.h"

namespace engine {

/// Each of `count` premultiplied pixels of `in` over the pixel of `out` at the same place.
template <class L>
void overRow(uint32_t* out, const uint32_t* in, int count) {
    struct Picture {
        const uint32_t* in;
        typename L::Pixels at(int i) const { return L::load(in + i); }
        typename L::Pixels first(int count) const { return L::loadFirst(in, count, 0); }
    };
    blendRow<L, true>(out, Picture{in}, count);
}

}  // namespace engine
