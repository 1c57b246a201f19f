#pragma once

#include <cstdint>

#include "engine/softrender/kernels/BlendRow.h"

namespace engine {

/// Each of `count` premultiplied pixels of `in`, multiplied channel by channel by the
/// pixel of `factors` (see tintFactors()), over the pixel of `out` at the same place.
template <class L>
void overTintedRow(uint32_t* out, const uint32_t* in, int count, uint32_t factors) {
    struct TintedPicture {
        const uint32_t* in;
        typename L::Factors factors;
        typename L::Pixels at(int i) const { return L::multiply(L::load(in + i), factors); }
        typename L::Pixels first(int count) const {
            return L::multiply(L::loadFirst(in, count, 0), factors);
        }
    };
    blendRow<L, true>(out, TintedPicture{in, L::factors(factors)}, count);
}

}  // namespace engine
