// Reads outside bytes as a particle description, runs the system for two seconds of frames
// with a texture rectangle, drawing now and then, and lets it remove itself when it ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzPlist.h"
#include "fuzz/FuzzQuietLog.h"

namespace {

// Puts nothing on any screen, so the system's drawing code runs without a window or a graphics
// device.
class CountingRenderer : public engine::Renderer {
public:
    void beginFrame() override {}
    void drawTexture(const engine::Texture2D&, const engine::Rect&, const engine::Quad&,
                     const engine::Color4B&) override {
        ++m_draws;
    }
    void drawSolid(const engine::Quad&, const engine::Color4B&) override {}
    void endFrame() override {}
    long draws() const { return m_draws; }

private:
    long m_draws = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    if (!fuzz::parsePlist(data, size, root)) {
        return 0;
    }
    engine::ParticleSystem* system = engine::ParticleSystem::createWithDictionary(
        root.asValueMap(), "/nonexistent/", "fuzz input");
    if (system) {
        engine::Node* parent = engine::Node::create();
        parent->addChild(system);
        // The rectangle is a quarter of the texture's area, so the system works with part of a
        // texture rather than a whole one.
        system->setTextureWithRect(engine::Texture2D::create(engine::Size(64, 64), nullptr),
                                   engine::Rect(0, 0, 32, 32));
        system->setAutoRemoveOnFinish(true);
        CountingRenderer renderer;
        // Losing the parent is how the system's own removal shows here, so the loop then stops
        // before its 120 steps of 1/60 second are up.
        for (int frame = 0; frame < 120 && system->getParent(); ++frame) {
            system->update(1.0f / 60);
            if (system->getParticleCount() > system->getTotalParticles()) {
                __builtin_trap();
            }
            // Draws follow the update in frames 0, 30, 60 and 90, so four at most.
            if (frame % 30 == 0) {
                system->draw(renderer, engine::AffineTransform());
            }
        }
        // Reached after self-removal too, so a finished system is also stopped and restarted.
        system->stopSystem();
        system->resetSystem();
    }
    // Cleared only after the last use of the system, and also when none was created, so pooled
    // objects don't pile up from input to input.
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
