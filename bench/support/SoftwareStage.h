#pragma once

// What the benchmarks that draw share: our offscreen renderer at 480 x 800 with the real
// loaders and a headless director for the whole run, the drawing timed, and the floor
// every frame is divided by.

#include <memory>

#include "bench/support/Floor.h"
#include "bench/support/TimedRenderer.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/director/Director.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/harness/Harness.h"

namespace benchsupport {

/// The offscreen renderer, the loaders and a headless director, with the sprite sheet
/// loaded; the director draws through `timed`.
struct SoftwareStage {
    SoftwareStage() {
        engine::TextureLoader::setInstance(&loader);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        renderer = engine::SdlRenderer::createOffscreen(engine::Size(480, 800));
        timed = std::make_unique<TimedRenderer>(*renderer);
        floor = std::make_unique<Floor>();
        draw(true);
    }
    /// Makes the director's frames draw, or step without drawing.
    void draw(bool drawing) {
        engine::Director::getInstance()->setRenderer(drawing ? timed.get() : nullptr);
    }

    engine::SdlTextureLoader loader;
    harness::Harness harness;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<TimedRenderer> timed;
    std::unique_ptr<Floor> floor;
};

/// The stage of the whole run, made on first use.
inline SoftwareStage& softwareStage() {
    static SoftwareStage stage;
    return stage;
}

}  // namespace benchsupport
