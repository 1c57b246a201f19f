#include "engine/softrender/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/softrender/PixelMath.h"
#include "engine/softrender/SoftwareCanvas.h"
#include "engine/softrender/SoftwarePicture.h"

namespace engine {

namespace {

/// The pixels a draw on `quad` may touch: its corners' box for an upright quad, the circle
/// around it for any other (a turned picture is drawn from a copy turned to the nearest of
/// a few steps, which may stand out of the quad), a pixel more all round.
PixelRect touchedBy(const PixelQuad& quad) {
    const Vec2 corners[] = {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
    }
    if (!quad.isAxisAligned()) {
        const float cx = (left + right) / 2, cy = (top + bottom) / 2;
        const float w = right - left, h = bottom - top;
        const float radius = std::sqrt(w * w + h * h) / 2;
        left = cx - radius, right = cx + radius, top = cy - radius, bottom = cy + radius;
    }
    const int x = static_cast<int>(std::floor(left)) - 1;
    const int y = static_cast<int>(std::floor(top)) - 1;
    return PixelRect{x, y, static_cast<int>(std::ceil(right)) + 1 - x,
                     static_cast<int>(std::ceil(bottom)) + 1 - y};
}

}  // namespace

RetainedFrame::RetainedFrame(SoftwareCanvas& canvas, const PixelRect& bounds)
    : m_canvas(canvas), m_bounds(bounds), m_damage(bounds) {}

void RetainedFrame::beginFrame() {
    m_draws.clear();
    m_touched.clear();
    m_damage.beginFrame();
}

void RetainedFrame::add(Draw draw) {
    const PixelRect touched = touchedBy(draw.quad);
    m_damage.add(DrawKey{draw.picture ? draw.picture->serial() : 0, draw.source, draw.quad,
                         packedArgb(draw.tint)},
                 touched);
    m_touched.push_back(touched);
    m_draws.push_back(std::move(draw));
}

bool RetainedFrame::drawOnCanvas(const Draw& draw) {
    if (draw.picture) {
        return m_canvas.drawPicture(*draw.picture, draw.source, draw.quad, draw.tint);
    }
    if (!draw.quad.isAxisAligned()) {
        return false;
    }
    m_canvas.fill(draw.quad.bounds(), draw.tint);
    return true;
}

void RetainedFrame::drawWhole(const Fallback& fallback) {
    m_canvas.setClip(m_bounds);
    m_canvas.beginFrame();
    for (const Draw& draw : m_draws) {
        if (!drawOnCanvas(draw)) {
            m_canvas.clearIfDue();
            fallback(draw);
        }
    }
    m_canvas.clearIfDue();  // a frame without a draw is black too
}

bool RetainedFrame::drawInside(const PixelRect& rect) {
    m_canvas.setClip(rect);
    m_canvas.beginFrame();
    for (size_t i = 0; i < m_draws.size(); ++i) {
        if (!m_touched[i].intersection(rect).isEmpty() && !drawOnCanvas(m_draws[i])) {
            return false;
        }
    }
    m_canvas.clearIfDue();
    return true;
}

void RetainedFrame::endFrame(const Fallback& fallback) {
    std::vector<PixelRect> damaged = m_damage.endFrame();
    bool drawn = m_onlyWhatMoved && !(damaged.size() == 1 && damaged.front() == m_bounds);
    for (const PixelRect& rect : damaged) {
        drawn = drawn && drawInside(rect);
    }
    if (!drawn) {
        drawWhole(fallback);
    }
    m_canvas.setClip(m_bounds);
    m_draws.clear();  // the textures need not outlive the frame
}

}  // namespace engine
