/*
 * Turns a pixel rectangle into the four corners of a quad, with y growing downwards.
 */
#pragma once

#include <utility>

#include "engine/base/Vec2.h"
#include "engine/softrender/PixelQuad.h"
#include "engine/softrender/PixelRect.h"

namespace softrendertest {

/// The upright quad over the pixels `rect`, mirrored across and upside down as asked.
inline engine::PixelQuad quadOver(const engine::PixelRect& rect, bool mirroredAcross = false,
                                  bool upsideDown = false) {
    float left = static_cast<float>(rect.x), right = static_cast<float>(rect.right());
    float top = static_cast<float>(rect.y), bottom = static_cast<float>(rect.bottom());
    if (mirroredAcross) {
        std::swap(left, right);
    }
    if (upsideDown) {
        std::swap(top, bottom);
    }
    // The corners go bottom left, bottom right, top left, top right. With edges swapped above, the
    // quad covers the same pixels but its picture comes out flipped.
    return engine::PixelQuad{engine::Vec2(left, bottom), engine::Vec2(right, bottom),
                             engine::Vec2(left, top), engine::Vec2(right, top)};
}

}  // namespace softrendertest
