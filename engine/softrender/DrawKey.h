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
        uint64_t mixed = picture * 0x9E3779B97F4A7C15ull;
        auto mix = [&mixed](const void* bytes, size_t size) {
            const auto* b = static_cast<const unsigned char*>(bytes);
            for (size_t i = 0; i < size; ++i) {
                mixed = (mixed ^ b[i]) * 0x100000001B3ull;  // FNV-1a's prime
            }
        };
        mix(&source, sizeof source);
        mix(&quad, sizeof quad);
        mix(&tint, sizeof tint);
        return static_cast<size_t>(mixed ^ (mixed >> 32));
    }
};

}  // namespace engine
