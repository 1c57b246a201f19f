#pragma once

#include "engine/base/Vec2.h"
#include "engine/softrender/Mirroring.h"
#include "engine/softrender/PixelRect.h"

namespace engine {

/// The four corners of a drawn quad in output pixels (rows grow downwards), and what
/// shape they make: an upright rectangle, a turned one, a mirrored and turned one, or none.
struct PixelQuad {
    Vec2 bottomLeft, bottomRight, topLeft, topRight;

    /// A turned rectangle: where it is before the turn (its top left and size, centred where
    /// the quad is) and its clockwise turn about its centre.
    struct Turn {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        double degrees = 0;
    };

    /// Whether its sides run along the pixel rows and columns (float dust aside).
    bool isAxisAligned() const;
    /// The covered pixels, edges rounded so that neighbouring quads meet without gaps.
    PixelRect bounds() const;
    /// Whether it is a rectangle turned about its centre, neither skewed nor mirrored.
    bool isTurnedRect() const;
    /// The same quad with its left and right corners swapped: a turned rectangle when this
    /// one is mirrored and turned, the picture drawn on it mirrored across.
    PixelQuad mirroredAcross() const { return {bottomRight, bottomLeft, topRight, topLeft}; }
    /// The turned rectangle this quad is (see isTurnedRect()).
    Turn turn() const;
    /// How a picture drawn on this axis-aligned quad is mirrored (by a negative scale).
    Mirroring mirroring() const;

private:
    /// The bottom edge, left to right, and the left edge, bottom to top.
    Vec2 across() const { return bottomRight - bottomLeft; }
    Vec2 up() const { return topLeft - bottomLeft; }
};

}  // namespace engine
