#pragma once

#include <cmath>
#include <cstdint>

namespace softrendertest {

// The blends in exact arithmetic, each channel rounded to the nearest only at the end: what
// every kernel is held to, apart from the kernels' own arithmetic.

inline uint32_t channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

/// The premultiplied `top` over `under`.
inline uint32_t exactOver(uint32_t top, uint32_t under) {
    const double rest = (255 - channel(top, 24)) / 255.0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |=
            static_cast<uint32_t>(channel(top, shift) + std::lround(channel(under, shift) * rest))
            << shift;
    }
    return out;
}

/// Each channel of `pixel` times the channel of `factors` out of 255.
inline uint32_t exactMultiplied(uint32_t pixel, uint32_t factors) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= static_cast<uint32_t>(
                   std::lround(channel(pixel, shift) * channel(factors, shift) / 255.0))
               << shift;
    }
    return out;
}

}  // namespace softrendertest
