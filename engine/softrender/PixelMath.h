#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// The arithmetic of every blend, one 32-bit ARGB pixel at a time; the SIMD lanes of the
// kernels do exactly this, channel by channel, so every path gives the same pixels.

/// round(value / 255) for a value up to 255 x 255: the high half of (value + 128) x 257.
inline uint32_t div255(uint32_t value) {
    return ((value + 128) * 257) >> 16;
}

/// Each channel of `pixel` times the channel of `factors` at the same place, / 255.
inline uint32_t multiplied(uint32_t pixel, uint32_t factors) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= div255(((pixel >> shift) & 0xFF) * ((factors >> shift) & 0xFF)) << shift;
    }
    return out;
}

/// The premultiplied pixel `top` over `under`: top + under x (255 - top's alpha) / 255.
inline uint32_t over(uint32_t top, uint32_t under) {
    const uint32_t rest = 255 - (top >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((top >> shift) & 0xFF) + div255(((under >> shift) & 0xFF) * rest);
        out |= (sum & 0xFF) << shift;
    }
    return out;
}

/// The straight-alpha ARGB pixel `argb` with its colour multiplied by its alpha.
inline uint32_t premultiplied(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    return alpha << 24 | multiplied(argb & 0xFFFFFF, alpha * 0x010101);
}

/// The ABGR pixel `abgr` in ARGB order (and back).
inline uint32_t swappedRedBlue(uint32_t abgr) {
    return (abgr & 0xFF00FF00) | ((abgr >> 16) & 0xFF) | ((abgr & 0xFF) << 16);
}

/// What a premultiplied pixel is multiplied by to draw it tinted by `tint`: the colours by
/// the tint's colour and alpha, the alpha by its alpha, each out of 255, packed as ARGB.
inline uint32_t tintFactors(const Color4B& tint) {
    auto colour = [&tint](uint8_t channel) { return div255(uint32_t{channel} * tint.a); };
    return uint32_t{tint.a} << 24 | colour(tint.r) << 16 | colour(tint.g) << 8 | colour(tint.b);
}

/// `colour` packed as one straight-alpha ARGB pixel.
inline uint32_t packedArgb(const Color4B& colour) {
    return uint32_t{colour.a} << 24 | uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
}

/// `colour` as one premultiplied ARGB pixel.
inline uint32_t premultipliedColour(const Color4B& colour) {
    return premultiplied(packedArgb(colour));
}

}  // namespace engine
