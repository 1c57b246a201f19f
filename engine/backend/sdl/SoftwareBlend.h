#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

/// A picture kept as 32-bit ARGB with each colour already multiplied by its alpha, so
/// that blending a pixel over the target takes one multiplication per pixel and no test.
struct PremultipliedPicture {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;  // rows top to bottom, width pixels each
};

/// The straight-alpha ARGB pixel `argb` with its colour multiplied by its alpha.
Uint32 premultiplied(Uint32 argb);

/// Blends `picture`, multiplied by `tint`, over the 32-bit RGB `target` with the picture's
/// top left at pixel (x, y); what falls outside the target is left out. Writes straight
/// into the target's pixels: whatever a renderer of `target` has queued must be flushed
/// first. Returns false, drawing nothing, when `target` is not 32-bit RGB.
bool blendOnto(SDL_Surface* target, const PremultipliedPicture& picture, int x, int y,
               SDL_Color tint);

/// Blends `picture`, multiplied by `tint`, over the 32-bit RGB `target`, scaled to fill
/// `placed`: each target pixel takes the picture's pixel under its centre, as SDL's own
/// scaled copy does. Otherwise as blendOnto().
bool blendScaledOnto(SDL_Surface* target, const PremultipliedPicture& picture,
                     const SDL_Rect& placed, SDL_Color tint);

}  // namespace engine
