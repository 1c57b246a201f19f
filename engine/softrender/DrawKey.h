#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/softrender/PixelQuad.h"
#include "engine/softrender/PixelRect.h"

namespace engine {

/// What tells one draw of a frame from another for FrameDamage: the same key in two
/// frames draws the same pixels onto the same place.
struct DrawKey {
    uint64_t picture = 0;  // SoftwarePicture::serial(); 0 for a fill
    PixelRect source;
    PixelQuad quad;
    uint32_t tint = 0;  // or a fill's colour, as 0xAARRGGBB

    bool operator==(const DrawKey& o) const {
        return picture == o.picture && source == o.source && tint == o.tint &&
               std::memcmp(&quad, &o.quad, sizeof quad) == 0;
    }
    size_t hash() const {
        uint32_t words[(sizeof source + sizeof quad) / 4];
        std::memcpy(words, &source, sizeof source);
        std::memcpy(words + sizeof source / sizeof words[0], &quad, sizeof quad);
        uint64_t mixed = (picture ^ tint) * 0x9E3779B97F4A7C15ull;
        for (uint32_t word : words) {
            mixed = (mixed ^ word) * 0x9E3779B97F4A7C15ull;  // the golden ratio's bits
            mixed ^= mixed >> 29;
        }
        return static_cast<size_t>(mixed);
    }
};

}  // namespace engine
