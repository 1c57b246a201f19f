#pragma once

#include <cstdint>

#include "engine/softrender/kernels/RowVectors.h"

namespace engine {

/// Each of `count` straight-alpha pixels of `in` (ARGB, or ABGR when `fromAbgr`)
/// premultiplied into `out` as ARGB; returns whether every one of them is opaque. `out`
/// and `in` do not overlap.
template <class L>
bool premultiplyRow(uint32_t* out, const uint32_t* in, int count, bool fromAbgr) {
    using Pixels = typename L::Pixels;
    auto argb = [fromAbgr](Pixels pixels) { return fromAbgr ? L::swapRedBlue(pixels) : pixels; };
    if (count < L::kWidth) {
        if (count == 0) {
            return true;
        }
        const Pixels pixels = L::loadFirst(in, count, 0xFF000000);
        L::storeFirst(out, L::premultiply(argb(pixels)), count);
        return L::allAlphasSolid(pixels);
    }
    Pixels alphas = L::splat(0xFFFFFFFF);
    forEachVector<L>(count, [&](int at) {
        const Pixels pixels = L::load(in + at);
        L::store(out + at, L::premultiply(argb(pixels)));
        alphas = L::both(alphas, pixels);
    });
    return L::allAlphasSolid(alphas);
}

}  // namespace engine
