#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/softrender/FrameDamage.h"
#include "engine/softrender/PixelQuad.h"
#include "engine/softrender/PixelRect.h"

namespace engine {

class SoftwareCanvas;
class SoftwarePicture;

/// A frame's draws kept until its end, then drawn onto a canvas whose target still holds
/// the last frame: only the rectangles where the two frames' draws differ are drawn again,
/// every draw clipped to them, so that a frame where little moved costs little. Pixel for
/// pixel it is the frame drawn whole.
class RetainedFrame {
public:
    /// One draw of the frame: a picture's, or a fill's (no picture, `tint` its colour).
    struct Draw {
        RefPtr<Texture2D> texture;  // kept alive until the frame is drawn
        SoftwarePicture* picture = nullptr;
        PixelRect source;
        PixelQuad quad;
        Color4B tint;
    };
    /// Draws what the canvas cannot (a skewed quad), onto the same target.
    using Fallback = std::function<void(const Draw&)>;

    /// Frames drawn on `canvas` (not owned, outlives this), whose target has `bounds`.
    RetainedFrame(SoftwareCanvas& canvas, const PixelRect& bounds);

    void beginFrame();
    void add(Draw draw);
    /// Draws the frame where it differs from the last, through `fallback` what the canvas
    /// leaves: a frame with such a draw is drawn whole, since another renderer's draws are
    /// not cut to a rectangle pixel for pixel as ours are.
    void endFrame(const Fallback& fallback);
    /// Whether frames are drawn only where they differ (on by default) or always whole.
    void setRedrawsOnlyWhatMoved(bool only) { m_onlyWhatMoved = only; }

private:
    /// Draws `draw` on the canvas; false when it leaves it to the fallback.
    bool drawOnCanvas(const Draw& draw);
    void drawWhole(const Fallback& fallback);
    /// Draws the frame inside `rect` alone; false, leaving it half drawn, when a draw there
    /// needs the fallback.
    bool drawInside(const PixelRect& rect);

    SoftwareCanvas& m_canvas;
    PixelRect m_bounds;
    FrameDamage m_damage;
    std::vector<Draw> m_draws;
    std::vector<PixelRect> m_touched;  // by each of m_draws
    bool m_onlyWhatMoved = true;
};

}  // namespace engine
