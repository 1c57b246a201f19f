#pragma once

#include "engine/softrender/PremultipliedPicture.h"
#include "engine/softrender/StraightPixels.h"
#include "engine/softrender/TurnedCopies.h"

namespace engine {

/// One texture as the software renderer draws it: its pixels premultiplied, and the scaled
/// and turned copies of its parts kept as they are drawn.
class SoftwarePicture {
public:
    /// `straight` premultiplied, made at once (a texture makes it on its first draw).
    explicit SoftwarePicture(const StraightPixels& straight)
        : m_pixels(PremultipliedPicture::of(straight)), m_copies(m_pixels) {}
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    const PremultipliedPicture& pixels() const { return m_pixels; }
    TurnedCopies& copies() { return m_copies; }

private:
    PremultipliedPicture m_pixels;
    TurnedCopies m_copies;  // of m_pixels
};

}  // namespace engine
