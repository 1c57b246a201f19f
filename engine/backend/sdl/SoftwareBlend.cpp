#include "engine/backend/sdl/SoftwareBlend.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

/// value x factor / 255, rounded: one 8-bit channel scaled by another.
Uint32 scale255(Uint32 value, Uint32 factor) {
    return (value * factor + 127) / 255;
}

/// The premultiplied pixel `top` over the target pixel `under`: top + under x (255 - top's
/// alpha) / 255, rounded, red and blue sharing one multiplication. Without a branch, a
/// loop of it becomes vector code.
Uint32 over(Uint32 top, Uint32 under) {
    Uint32 rest = 255 - (top >> 24);
    Uint32 redBlue = (under & 0xFF00FF) * rest + 0x800080;
    Uint32 green = (under & 0x00FF00) * rest + 0x008000;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    green = ((green + ((green >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return (top + redBlue + green) & 0xFFFFFF;
}

/// The premultiplied pixel `pixel` multiplied by `tint`: every channel by its alpha, the
/// colours by its colour as well.
Uint32 tinted(Uint32 pixel, SDL_Color tint) {
    auto channel = [pixel, &tint](int shift, Uint8 factor) {
        return scale255(scale255((pixel >> shift) & 0xFF, factor), tint.a) << shift;
    };
    return channel(24, 255) | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
}

bool drawable(const SDL_Surface* target) {
    return target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target);
}

Uint32* rowOf(SDL_Surface* target, int y) {
    return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(target->pixels) +
                                     static_cast<ptrdiff_t>(y) * target->pitch);
}

bool isPlain(SDL_Color tint) {
    return (tint.r & tint.g & tint.b & tint.a) == 255;
}

/// For each of `count` target pixels from `first` of a run `placedSize` long, the picture
/// pixel of a run `pictureSize` long under its centre.
std::vector<int> nearestPixels(int first, int count, int placedSize, int pictureSize) {
    std::vector<int> pixels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        pixels[i] = static_cast<int>((2LL * (first + i) + 1) * pictureSize / (2LL * placedSize));
    }
    return pixels;
}

}  // namespace

Uint32 premultiplied(Uint32 argb) {
    Uint32 alpha = argb >> 24;
    return alpha << 24 | scale255((argb >> 16) & 0xFF, alpha) << 16 |
           scale255((argb >> 8) & 0xFF, alpha) << 8 | scale255(argb & 0xFF, alpha);
}

bool blendOnto(SDL_Surface* target, const PremultipliedPicture& picture, int x, int y,
               SDL_Color tint) {
    if (!drawable(target)) {
        return false;
    }
    SDL_Rect placed{x, y, picture.width, picture.height}, area;
    if (!SDL_IntersectRect(&placed, &target->clip_rect, &area)) {
        return true;
    }
    // Bounds as constants: the pixels written are unsigned ints, which may alias the
    // rectangle's ints, and loops over a count that may change are not made vector code.
    const bool plain = isPlain(tint);
    const int count = area.w, top = area.y, bottom = area.y + area.h;
    for (int row = top; row < bottom; ++row) {
        Uint32* out = rowOf(target, row) + area.x;
        const Uint32* in = &picture.pixels[static_cast<size_t>(row - y) * picture.width +
                                           static_cast<size_t>(area.x - x)];
        if (plain) {
            for (int i = 0; i < count; ++i) {
                out[i] = over(in[i], out[i]);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                out[i] = over(tinted(in[i], tint), out[i]);
            }
        }
    }
    return true;
}

// Scaled pictures (a dialog popping in, tiles growing back) are drawn where they fall;
// the picture pixel of each target column and row is worked out once per draw.
bool blendScaledOnto(SDL_Surface* target, const PremultipliedPicture& picture,
                     const SDL_Rect& placed, SDL_Color tint) {
    if (!drawable(target)) {
        return false;
    }
    SDL_Rect area;
    if (!SDL_IntersectRect(&placed, &target->clip_rect, &area)) {
        return true;
    }
    const std::vector<int> columns =
        nearestPixels(area.x - placed.x, area.w, placed.w, picture.width);
    const std::vector<int> rows =
        nearestPixels(area.y - placed.y, area.h, placed.h, picture.height);
    const bool plain = isPlain(tint);
    for (int r = 0; r < area.h; ++r) {
        Uint32* out = rowOf(target, area.y + r) + area.x;
        const Uint32* in = &picture.pixels[static_cast<size_t>(rows[r]) * picture.width];
        for (int i = 0; i < area.w; ++i) {
            // Most pictures are clear or solid in most places: neither needs a blend.
            const Uint32 pixel = in[columns[i]];
            const Uint32 alpha = pixel >> 24;
            if (alpha == 0) {
                continue;
            }
            if (!plain) {
                out[i] = over(tinted(pixel, tint), out[i]);
            } else {
                out[i] = alpha == 255 ? pixel & 0xFFFFFF : over(pixel, out[i]);
            }
        }
    }
    return true;
}

}  // namespace engine
