#pragma once

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture2D;

/// Where nodes draw themselves. The backend implements it; positions are
/// design units with the origin at the bottom left, and the backend maps the
/// 480 x 800 design area onto its window.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame cleared to black.
    virtual void beginFrame() = 0;
    /// Draws the pixels `source` of `texture` (origin top left) onto `quad`,
    /// multiplied by `tint` (white and alpha 255 draw the pixels unchanged).
    virtual void drawTexture(const Texture2D& texture, const Rect& source, const Quad& quad,
                             const Color4B& tint) = 0;
    /// Fills `quad` with `color`, blended by its alpha.
    virtual void drawSolid(const Quad& quad, const Color4B& color) = 0;
    /// Shows the finished frame.
    virtual void endFrame() = 0;
};

}  // namespace engine
