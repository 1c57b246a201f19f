#pragma once

#include <cstdint>

#include "engine/softrender/kernels/BlendRow.h"
#include "engine/softrender/kernels/RowVectors.h"

namespace engine {

/// The one premultiplied pixel `colour` over each of `count` pixels of `out`: a solid colour
/// fills them, a clear one leaves them, any other is blended over each.
template <class L>
void overColourRow(uint32_t* out, int count, uint32_t colour) {
    struct Colour {
        typename L::Pixels pixels;
        typename L::Pixels at(int) const { return pixels; }
        typename L::Pixels first(int) const { return pixels; }
    };
    const typename L::Pixels pixels = L::splat(colour);
    if (colour >> 24 == 0) {
        return;
    }
    if (colour >> 24 != 0xFF) {
        blendRow<L, false>(out, Colour{pixels}, count);
    } else if (count < L::kWidth) {
        if (count > 0) {
            L::storeFirst(out, pixels, count);
        }
    } else {
        forEachVector<L>(count, [&](int at) { L::store(out + at, pixels); });
    }
}

}  // namespace engine
