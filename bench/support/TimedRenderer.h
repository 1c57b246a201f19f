#pragma once

#include <chrono>

#include "engine/render/Renderer.h"

namespace benchsupport {

/// Draws through another renderer and times each frame from its start to its end, so that
/// a benchmark stepping the director whole can tell the drawing apart.
class TimedRenderer : public engine::Renderer {
public:
    /// Draws through `inner` (not owned, outlives this).
    explicit TimedRenderer(engine::Renderer& inner) : m_inner(inner) {}

    void beginFrame() override {
        m_start = std::chrono::steady_clock::now();
        m_inner.beginFrame();
    }
    void drawTexture(const engine::Texture2D& texture, const engine::Rect& source,
                     const engine::Quad& quad, const engine::Color4B& tint) override {
        m_inner.drawTexture(texture, source, quad, tint);
    }
    void drawSolid(const engine::Quad& quad, const engine::Color4B& color) override {
        m_inner.drawSolid(quad, color);
    }
    void endFrame() override {
        m_inner.endFrame();
        m_last = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

    /// Seconds the last finished frame took to draw.
    double lastFrameSeconds() const { return m_last; }

private:
    engine::Renderer& m_inner;
    std::chrono::steady_clock::time_point m_start;
    double m_last = 0;
};

}  // namespace benchsupport
