#pragma once

#include <cstdint>

#include "engine/softrender/kernels/BlendRow.h"
#include "engine/softrender/kernels/RowVectors.h"

namespace engine {

/// The one premultiplied pixel `colour` over each of `count` pixels of `out`: a solid colour
/// fills them, a clear one leaves them, any other is blended over each.
template <class L>
void overColourRow(uint32_t* out, int count, uint32_t colour) {
    // The colour as a number, not a vector: GCC hands blendRow a struct of one 256-bit
    // vector in a register and then returns from it without vzeroupper, which leaves every
    // SSE instruction after it (the caller's own float arithmetic) to pay a transition.
    struct Colour {
        uint32_t colour;
        typename L::Pixels at(int) const { return L::splat(colour); }
        typename L::Pixels first(int) const { return L::splat(colour); }
    };
    const typename L::Pixels pixels = L::splat(colour);
    if (colour >> 24 == 0) {
        return;
    }
    if (colour >> 24 != 0xFF) {
        blendRow<L, false>(out, Colour{colour}, count);
    } else if (count < L::kWidth) {
        if (count > 0) {
            L::storeFirst(out, pixels, count);
        }
    } else {
        forEachVector<L>(count, [&](int at) { L::store(out + at, pixels); });
    }
}

}  // namespace engine
