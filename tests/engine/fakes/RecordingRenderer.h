#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
class Node;
}

namespace fakes {

/// A renderer that keeps every textured quad it is asked to draw.
class RecordingRenderer : public engine::Renderer {
public:
    struct Draw {
        const engine::Texture2D* texture;
        engine::Rect source;
        engine::Quad quad;
        engine::Color4B tint;
    };

    void beginFrame() override { m_draws.clear(); }
    void drawTexture(const engine::Texture2D& texture, const engine::Rect& source,
                     const engine::Quad& quad, const engine::Color4B& tint) override {
        m_draws.push_back({&texture, source, quad, tint});
    }
    void drawSolid(const engine::Quad&, const engine::Color4B&) override {}
    void endFrame() override {}

    /// Draws `node` alone (with its children) as the director would, after clearing.
    void drawNode(engine::Node& node);
    /// The quads of the last frame.
    const std::vector<Draw>& draws() const { return m_draws; }

private:
    std::vector<Draw> m_draws;
};

}  // namespace fakes
