#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/softrender/PixelRect.h"
#include "engine/softrender/StraightPixels.h"

namespace engine {

/// A picture kept as 32-bit ARGB with each colour already multiplied by its alpha, so
/// that blending a pixel over the target takes one multiplication per channel and no test.
struct PremultipliedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // rows top to bottom, width pixels each
    bool opaque = false;           // every pixel's alpha is 255

    /// The whole of `straight` premultiplied (pictures without alpha opaque).
    static PremultipliedPicture of(const StraightPixels& straight);

    PixelRect bounds() const { return PixelRect{0, 0, width, height}; }
    /// Whether `part` is a rectangle of some pixels all inside the picture.
    bool holds(const PixelRect& part) const { return !part.isEmpty() && bounds().contains(part); }
    /// The `part` (inside it) scaled to `w` x `h` (both above 0): each pixel takes the
    /// part's pixel under its centre, as SDL's own scaled copy does.
    PremultipliedPicture scaledPart(const PixelRect& part, int w, int h) const;
    const uint32_t* row(int y) const { return &pixels[static_cast<size_t>(y) * width]; }
};

/// For each of `count` placed pixels from `first` of a run `placedSize` long, the pixel of a
/// run `partSize` long from `partStart` under its centre, back to front when `mirrored`:
/// worked out in 16.16 fixed point as SDL's own scaled copy does, so that the two take the
/// same pixel also where a centre falls on the edge between two.
std::vector<int> nearestPixels(int first, int count, int placedSize, int partStart, int partSize,
                               bool mirrored);

}  // namespace engine
