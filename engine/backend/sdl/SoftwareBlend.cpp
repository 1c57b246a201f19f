#include "engine/backend/sdl/SoftwareBlend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/backend/sdl/RowBlender.h"

namespace engine {

namespace {

bool drawable(const SDL_Surface* target) {
    return target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target);
}

Uint32* rowOf(SDL_Surface* target, int y) {
    return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(target->pixels) +
                                     static_cast<ptrdiff_t>(y) * target->pitch);
}

const Uint32* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface->pitch);
}

const Uint32* rowOf(const PremultipliedPicture& picture, int x, int y) {
    return &picture.pixels[static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)];
}

bool isPlain(SDL_Color tint) {
    return (tint.r & tint.g & tint.b & tint.a) == 255;
}

/// For each of `count` placed pixels from `first` of a run `placedSize` long, the pixel of a
/// run `partSize` long from `partStart` under its centre, back to front when `mirrored`:
/// worked out in 16.16 fixed point as SDL's own scaled copy does, so that the two take the
/// same pixel also where a centre falls on the edge between two.
std::vector<int> nearestPixels(int first, int count, int placedSize, int partStart, int partSize,
                               bool mirrored) {
    const Uint32 step = (static_cast<Uint32>(partSize) << 16) / static_cast<Uint32>(placedSize);
    std::vector<int> pixels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Uint32 placed = static_cast<Uint32>(mirrored ? placedSize - 1 - (first + i) : first + i);
        pixels[i] = partStart + static_cast<int>((step / 2 + placed * step) >> 16);
    }
    return pixels;
}

/// Blends one row of `count` premultiplied pixels over `out`, tinted unless `tint` is plain.
void blendRow(Uint32* out, const Uint32* in, int count, SDL_Color tint) {
    const RowBlender& blender = RowBlender::fastest();
    if (isPlain(tint)) {
        blender.over(out, in, count);
    } else {
        blender.overTinted(out, in, count, tintFactors(tint));
    }
}

}  // namespace

bool isPartOf(const SDL_Rect& part, const PremultipliedPicture& picture) {
    return part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 &&
           part.x + part.w <= picture.width && part.y + part.h <= picture.height;
}

PremultipliedPicture premultipliedCopy(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888 &&
        format != SDL_PIXELFORMAT_RGB888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface),
                                                     SDL_PIXELFORMAT_ARGB8888, 0);
        PremultipliedPicture copy = argb ? premultipliedCopy(argb) : PremultipliedPicture();
        SDL_FreeSurface(argb);
        return copy;
    }
    PremultipliedPicture copy;
    copy.width = surface->w;
    copy.height = surface->h;
    copy.pixels.resize(static_cast<size_t>(copy.width) * copy.height);
    copy.opaque = true;
    for (int y = 0; y < copy.height; ++y) {
        const Uint32* in = rowOf(surface, y);
        Uint32* out = &copy.pixels[static_cast<size_t>(y) * copy.width];
        if (format == SDL_PIXELFORMAT_RGB888) {
            std::transform(in, in + copy.width, out, [](Uint32 rgb) { return rgb | 0xFF000000; });
        } else {
            copy.opaque &= RowBlender::fastest().premultiply(out, in, copy.width,
                                                             format == SDL_PIXELFORMAT_ABGR8888);
        }
    }
    return copy;
}

PremultipliedPicture scaledCopy(const PremultipliedPicture& picture, const SDL_Rect& part,
                                int width, int height) {
    PremultipliedPicture copy;
    copy.width = width;
    copy.height = height;
    copy.pixels.resize(static_cast<size_t>(width) * height);
    const std::vector<int> columns = nearestPixels(0, width, width, part.x, part.w, false);
    const std::vector<int> rows = nearestPixels(0, height, height, part.y, part.h, false);
    for (int y = 0; y < height; ++y) {
        const Uint32* in = rowOf(picture, 0, rows[y]);
        Uint32* out = &copy.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            out[x] = in[columns[x]];
        }
    }
    copy.opaque = picture.opaque;
    return copy;
}

bool blendOnto(SDL_Surface* target, const PremultipliedPicture& picture, const SDL_Rect& part,
               int x, int y, SDL_Color tint) {
    if (!drawable(target)) {
        return false;
    }
    SDL_Rect placed{x, y, part.w, part.h}, area;
    if (!SDL_IntersectRect(&placed, &target->clip_rect, &area)) {
        return true;
    }
    // An opaque picture drawn as it is covers what is under it: a copy, no blend.
    const bool copy = picture.opaque && isPlain(tint);
    for (int row = area.y; row < area.y + area.h; ++row) {
        Uint32* out = rowOf(target, row) + area.x;
        const Uint32* in = rowOf(picture, part.x + area.x - x, part.y + row - y);
        if (copy) {
            std::memcpy(out, in, static_cast<size_t>(area.w) * sizeof(Uint32));
        } else {
            blendRow(out, in, area.w, tint);
        }
    }
    return true;
}

// Scaled pictures (a dialog popping in, tiles growing back) are drawn where they fall: the
// picture pixel of each target column and row is worked out once per draw, and each row
// gathered into one run of pixels that the row blend takes as it is.
bool blendScaledOnto(SDL_Surface* target, const PremultipliedPicture& picture, const SDL_Rect& part,
                     const SDL_Rect& placed, SDL_RendererFlip flip, SDL_Color tint) {
    if (!drawable(target)) {
        return false;
    }
    SDL_Rect area;
    if (!SDL_IntersectRect(&placed, &target->clip_rect, &area)) {
        return true;
    }
    const std::vector<int> columns = nearestPixels(area.x - placed.x, area.w, placed.w, part.x,
                                                   part.w, flip & SDL_FLIP_HORIZONTAL);
    const std::vector<int> rows = nearestPixels(area.y - placed.y, area.h, placed.h, part.y, part.h,
                                                flip & SDL_FLIP_VERTICAL);
    std::vector<Uint32> gathered(static_cast<size_t>(area.w));
    for (int r = 0; r < area.h; ++r) {
        const Uint32* in = rowOf(picture, 0, rows[r]);
        for (int i = 0; i < area.w; ++i) {
            gathered[i] = in[columns[i]];
        }
        blendRow(rowOf(target, area.y + r) + area.x, gathered.data(), area.w, tint);
    }
    return true;
}

bool fillOnto(SDL_Surface* target, const SDL_Rect& rect, SDL_Color colour) {
    if (!drawable(target)) {
        return false;
    }
    if (colour.a == 255) {
        SDL_FillRect(target, &rect, SDL_MapRGB(target->format, colour.r, colour.g, colour.b));
        return true;
    }
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &target->clip_rect, &area)) {
        return true;
    }
    const Uint32 premultipliedColour = premultiplied(
        Uint32{colour.a} << 24 | Uint32{colour.r} << 16 | Uint32{colour.g} << 8 | colour.b);
    for (int row = area.y; row < area.y + area.h; ++row) {
        RowBlender::fastest().overColour(rowOf(target, row) + area.x, area.w, premultipliedColour);
    }
    return true;
}

}  // namespace engine
