#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

namespace engine {

/// Four corners of a drawn rectangle in design units, after every transform.
struct Quad {
    Vec2 bottomLeft;
    Vec2 bottomRight;
    Vec2 topLeft;
    Vec2 topRight;

    /// The corners of `rect` mapped through `transform`.
    static Quad of(const Rect& rect, const AffineTransform& transform) {
        return {transform.apply(Vec2(rect.getMinX(), rect.getMinY())),
                transform.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                transform.apply(Vec2(rect.getMinX(), rect.getMaxY())),
                transform.apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    }
};

}  // namespace engine
