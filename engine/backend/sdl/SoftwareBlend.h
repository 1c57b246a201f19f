#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

/// A picture kept as 32-bit ARGB with each colour already multiplied by its alpha, so
/// that blending a pixel over the target takes one multiplication per channel and no test.
struct PremultipliedPicture {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;  // rows top to bottom, width pixels each
    bool opaque = false;         // every pixel's alpha is 255
};

/// Whether `part` is a rectangle of some pixels all inside `picture`.
bool isPartOf(const SDL_Rect& part, const PremultipliedPicture& picture);

/// The whole of `surface` premultiplied, as 32-bit ARGB (surfaces without alpha opaque);
/// empty when SDL cannot read its pixel format.
PremultipliedPicture premultipliedCopy(const SDL_Surface* surface);

/// The `part` of `picture` (inside it) scaled to `width` x `height` (both above 0): each
/// pixel takes the part's pixel under its centre, as SDL's own scaled copy does.
PremultipliedPicture scaledCopy(const PremultipliedPicture& picture, const SDL_Rect& part,
                                int width, int height);

// The draws below write straight into the pixels of a 32-bit RGB `target` and leave out
// what falls outside it: whatever a renderer of `target` has queued must be flushed first.
// Each returns false, drawing nothing, when `target` is not 32-bit RGB.

/// Blends the `part` of `picture` (inside it), multiplied by `tint`, over `target` with the
/// part's top left at pixel (x, y).
bool blendOnto(SDL_Surface* target, const PremultipliedPicture& picture, const SDL_Rect& part,
               int x, int y, SDL_Color tint);

/// Blends the `part` of `picture` (inside it), multiplied by `tint`, over `target`, scaled
/// to fill `placed` and mirrored as `flip` says, sampled as scaledCopy() does.
bool blendScaledOnto(SDL_Surface* target, const PremultipliedPicture& picture, const SDL_Rect& part,
                     const SDL_Rect& placed, SDL_RendererFlip flip, SDL_Color tint);

/// Fills `rect` of `target` with `colour` blended by its alpha.
bool fillOnto(SDL_Surface* target, const SDL_Rect& rect, SDL_Color colour);

}  // namespace engine
