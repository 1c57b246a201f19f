/*
 * Turns straight pixels into premultiplied ARGB pictures and cuts nearest-pixel scaled copies out
 * of them. The conversion runs row by row and finds out on the way whether the whole picture is
 * opaque. Scaling first works out one table of columns and one of rows with nearestPixels(), then
 * only looks pixels up.
 */
#include "engine/softrender/PremultipliedPicture.h"

#include <algorithm>

#include "engine/softrender/FastPaths.h"

namespace engine {

PremultipliedPicture PremultipliedPicture::of(const StraightPixels& straight) {
    PremultipliedPicture copy;
    copy.width = straight.width;
    copy.height = straight.height;
    copy.pixels.resize(static_cast<size_t>(copy.width) * copy.height);
    copy.opaque = true;
    const RowKernels& kernels = FastPaths::forThisCpu().kernels();
    for (int y = 0; y < copy.height; ++y) {
        const uint32_t* in = straight.row(y);
        uint32_t* out = &copy.pixels[static_cast<size_t>(y) * copy.width];
        if (straight.order == StraightPixels::Order::Xrgb) {
            std::transform(in, in + copy.width, out, [](uint32_t rgb) { return rgb | 0xFF000000; });
        } else {
            // The kernel runs for every row even once opaque is false, which && would prevent,
            // leaving later rows unconverted.
            copy.opaque &= kernels.premultiply(out, in, copy.width,
                                               straight.order == StraightPixels::Order::Abgr);
        }
    }
    return copy;
}

PremultipliedPicture PremultipliedPicture::scaledPart(const PixelRect& part, int w, int h) const {
    PremultipliedPicture copy;
    copy.width = w;
    copy.height = h;
    copy.pixels.resize(static_cast<size_t>(w) * h);
    const std::vector<int> columns = nearestPixels(0, w, w, part.x, part.w, false);
    const std::vector<int> rows = nearestPixels(0, h, h, part.y, part.h, false);
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = row(rows[y]);
        uint32_t* out = &copy.pixels[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            out[x] = in[columns[x]];
        }
    }
    // Pixels are copied unblended, so a part of an opaque picture is opaque too.
    copy.opaque = opaque;
    return copy;
}

std::vector<int> nearestPixels(int first, int count, int placedSize, int partStart, int partSize,
                               bool mirrored) {
    // The division drops its remainder, so a placed pixel below placedSize never reads past the
    // part. 5 pixels placed on 2 give a step of 163840 (2.5), and the centres 1.25 and 3.75 take
    // pixels 1 and 3.
    const uint32_t step =
        (static_cast<uint32_t>(partSize) << 16) / static_cast<uint32_t>(placedSize);
    std::vector<int> pixels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint32_t placed =
            static_cast<uint32_t>(mirrored ? placedSize - 1 - (first + i) : first + i);
        pixels[i] = partStart + static_cast<int>((step / 2 + placed * step) >> 16);
    }
    return pixels;
}

}  // namespace engine
