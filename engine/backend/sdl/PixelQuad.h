#pragma once

#include <SDL.h>

namespace engine {

/// The four corners of a drawn quad in output pixels (rows grow downwards), and what
/// shape they make: an upright rectangle, a turned one, or neither.
struct PixelQuad {
    SDL_FPoint bottomLeft, bottomRight, topLeft, topRight;

    /// Whether its sides run along the pixel rows and columns (float dust aside).
    bool isAxisAligned() const;
    /// The covered pixels, edges rounded so that neighbouring quads meet without gaps.
    SDL_Rect bounds() const;
    /// Whether it is a rectangle turned about its centre, neither skewed nor mirrored.
    bool isTurnedRect() const;
    /// The rectangle before turning, centred where the quad is; `degrees` is set to the
    /// clockwise turn.
    SDL_FRect unturned(double& degrees) const;
    /// SDL's flip for a quad drawn mirrored (a negative scale).
    SDL_RendererFlip flip() const;

private:
    /// The bottom edge, left to right, and the left edge, bottom to top.
    SDL_FPoint across() const;
    SDL_FPoint up() const;
};

}  // namespace engine
