#include "engine/softrender/PixelQuad.h"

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

PixelRect PixelQuad::bounds() const {
    const int x0 = nearestPixel(std::min(bottomLeft.x, bottomRight.x));
    const int x1 = nearestPixel(std::max(bottomLeft.x, bottomRight.x));
    const int y0 = nearestPixel(std::min(bottomLeft.y, topLeft.y));
    const int y1 = nearestPixel(std::max(bottomLeft.y, topLeft.y));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool PixelQuad::isTurnedRect() const {
    const Vec2 e = across(), f = up();
    const float dot = e.x * f.x + e.y * f.y;
    const float cross = e.x * f.y - e.y * f.x;  // negative unless mirrored: rows grow downwards
    return cross < 0 && std::fabs(dot) < kAxisTolerance * std::fabs(cross);
}

PixelQuad::Turn PixelQuad::turn() const {
    const Vec2 e = across(), f = up();
    const float w = std::hypot(e.x, e.y), h = std::hypot(f.x, f.y);
    const float cx = (bottomLeft.x + topRight.x) / 2, cy = (bottomLeft.y + topRight.y) / 2;
    return Turn{cx - w / 2, cy - h / 2, w, h, std::atan2(e.y, e.x) * 180.0 / M_PI};
}

Mirroring PixelQuad::mirroring() const {
    Mirroring mirroring;
    mirroring.horizontal = bottomRight.x < bottomLeft.x;
    mirroring.vertical = topLeft.y > bottomLeft.y;  // pixel rows grow downwards
    return mirroring;
}

}  // namespace engine
