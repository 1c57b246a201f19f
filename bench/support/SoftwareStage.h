#pragma once

// What the benchmarks that draw share: SDL's software renderer at 480 x 800 with the real
// loaders and a headless director for the whole run, and the floor every frame is
// compared with, one plain copy of the 480 x 800 background, timed in the same
// iterations as the frames so that the ratio divides figures of the same stretch of the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/harness/Harness.h"

namespace benchsupport {

/// The software renderer, the loaders and a headless director, with the sprite sheet
/// loaded.
struct SoftwareStage {
    SoftwareStage() {
        engine::TextureLoader::setInstance(&loader);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        renderer = engine::SdlRenderer::createOffscreen(engine::Size(480, 800));
        engine::Director::getInstance()->setRenderer(renderer.get());
    }

    engine::SdlTextureLoader loader;
    harness::Harness harness;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

/// The stage of the whole run, made on first use.
inline SoftwareStage& softwareStage() {
    static SoftwareStage stage;
    return stage;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// One plain copy of the background onto the whole picture.
inline void drawFloor() {
    static engine::RefPtr<engine::Texture2D> background =
        engine::TextureCache::getInstance()->addImage("img/background.jpg");
    engine::SdlRenderer& renderer = *softwareStage().renderer;
    renderer.beginFrame();
    renderer.drawTexture(*background, engine::Rect(0, 0, 480, 800),
                         engine::Quad::of(engine::Rect(0, 0, 480, 800), engine::AffineTransform()),
                         engine::Color4B());
    renderer.endFrame();
}

/// Returns the seconds one floor takes, timed now.
inline double timeFloor() {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    drawFloor();
    return secondsSince(start);
}

/// Draws the running scene each iteration, timed, and after it the floor, timed apart;
/// reports the floor, the ratio to it and `goalMs`, the most the frame may take.
inline void drawAgainstFloor(benchmark::State& state, double goalMs) {
    double frames = 0;
    double floors = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        engine::Director::getInstance()->drawScene();
        double frame = secondsSince(start);
        state.SetIterationTime(frame);
        frames += frame;
        floors += timeFloor();
    }
    state.counters["floor_ms"] = floors * 1e3 / static_cast<double>(state.iterations());
    state.counters["x_floor"] = frames / floors;
    state.counters["goal_ms"] = goalMs;
}

}  // namespace benchsupport
