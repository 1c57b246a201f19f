/*
 * Classifies a quad by its corners and derives the rectangle, angle and flip needed to draw it
 * through SDL. The tests for a turned rectangle and the undoing of the turn both work on the
 * bottom and left edges as vectors.
 */
#include "engine/backend/sdl/PixelQuad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Corners closer than this (in pixels) count as one line: transforms of plain
// positions and scales leave float dust behind.
constexpr float kAxisTolerance = 0.01f;

bool near(float a, float b) {
    return std::fabs(a - b) < kAxisTolerance;
}

}  // namespace

bool PixelQuad::isAxisAligned() const {
    return near(bottomLeft.y, bottomRight.y) && near(topLeft.y, topRight.y) &&
           near(bottomLeft.x, topLeft.x) && near(bottomRight.x, topRight.x);
}

SDL_Rect PixelQuad::bounds() const {
    // Edges are rounded, not the width: quads spanning 10.4 to 20.4 and 20.4 to 30.4 both put
    // their common edge at 20.
    int x0 = static_cast<int>(std::lround(std::min(bottomLeft.x, bottomRight.x)));
    int x1 = static_cast<int>(std::lround(std::max(bottomLeft.x, bottomRight.x)));
    int y0 = static_cast<int>(std::lround(std::min(bottomLeft.y, topLeft.y)));
    int y1 = static_cast<int>(std::lround(std::max(bottomLeft.y, topLeft.y)));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_FPoint PixelQuad::across() const {
    return {bottomRight.x - bottomLeft.x, bottomRight.y - bottomLeft.y};
}

SDL_FPoint PixelQuad::up() const {
    return {topLeft.x - bottomLeft.x, topLeft.y - bottomLeft.y};
}

bool PixelQuad::isTurnedRect() const {
    SDL_FPoint e = across(), f = up();
    float dot = e.x * f.x + e.y * f.y;
    float cross = e.x * f.y - e.y * f.x;  // negative unless mirrored: pixel rows grow downwards
    // Scaling the tolerance by the area makes this a test of the corner angle, whatever the size.
    // A quad with no area has cross = 0 and is refused.
    return cross < 0 && std::fabs(dot) < kAxisTolerance * std::fabs(cross);
}

SDL_FRect PixelQuad::unturned(double& degrees) const {
    SDL_FPoint e = across(), f = up();
    float w = std::hypot(e.x, e.y), h = std::hypot(f.x, f.y);
    float cx = (bottomLeft.x + topRight.x) / 2, cy = (bottomLeft.y + topRight.y) / 2;
    // With y growing downwards, a positive angle is a clockwise turn: a bottom edge of (0, 10)
    // gives 90.
    degrees = std::atan2(e.y, e.x) * 180.0 / M_PI;
    return SDL_FRect{cx - w / 2, cy - h / 2, w, h};
}

SDL_RendererFlip PixelQuad::flip() const {
    int flip = SDL_FLIP_NONE;
    if (bottomRight.x < bottomLeft.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (topLeft.y > bottomLeft.y) {  // pixel rows grow downwards
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

}  // namespace engine
