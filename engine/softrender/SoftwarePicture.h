#pragma once

#include <cstdint>

#include "engine/softrender/PremultipliedPicture.h"
#include "engine/softrender/StraightPixels.h"
#include "engine/softrender/TurnedCopies.h"

namespace engine {

/// One texture as the software renderer draws it: its pixels premultiplied, and the scaled
/// and turned copies of its parts kept as they are drawn.
class SoftwarePicture {
public:
    /// `straight` premultiplied, made at once (a texture makes it on its first draw).
    explicit SoftwarePicture(const StraightPixels& straight);
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    const PremultipliedPicture& pixels() const { return m_pixels; }
    TurnedCopies& copies() { return m_copies; }
    /// A number no other picture of this run has had, so that a frame's draws can be told
    /// from the last frame's even where a new picture took the place of one that went.
    uint64_t serial() const { return m_serial; }

private:
    PremultipliedPicture m_pixels;
    TurnedCopies m_copies;  // of m_pixels
    uint64_t m_serial;
};

}  // namespace engine
