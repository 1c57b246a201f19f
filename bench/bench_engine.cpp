// Engine cost without drawing: a busy frame step, a touch through many listeners, and
// memory over a long session of nodes coming and going. Each prints its goal beside its
// figure; run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/harness/Harness.h"

namespace {

using engine::Director;

engine::Sprite* tileSprite() {
    return engine::Sprite::createWithTexture(
        engine::Texture2D::create(engine::Size(64, 64), nullptr));
}

/// A burst that never ends: 30 particles of one second alive at once.
engine::ParticleSystem* endlessBurst() {
    engine::ValueMap description{{"maxParticles", 30},
                                 {"duration", -1.0},
                                 {"emitterType", 0},
                                 {"particleLifespan", 1.0},
                                 {"angle", 90.0},
                                 {"angleVariance", 180.0},
                                 {"speed", 150.0},
                                 {"speedVariance", 60.0},
                                 {"gravityy", -260.0},
                                 {"radialAcceleration", -60.0},
                                 {"tangentialAccelVariance", 40.0},
                                 {"startParticleSize", 34.0},
                                 {"finishParticleSize", 6.0},
                                 {"startColorRed", 1.0},
                                 {"startColorAlpha", 1.0},
                                 {"finishColorBlue", 1.0},
                                 {"rotationEnd", 360.0}};
    return engine::ParticleSystem::createWithDictionary(description, "", "bench");
}

/// A full board's worth of tiles, each moving and scaling for ever, and 30 live bursts.
void BM_FrameStepOfABusyScene(benchmark::State& state) {
    harness::Harness h;
    h.run(engine::Scene::create());
    for (int i = 0; i < 63; ++i) {
        engine::Sprite* sprite = tileSprite();
        sprite->setPosition(68.0f * (i % 7) + 34, 68.0f * (i / 7) + 34);
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.5f, {0, -68}), engine::MoveBy::create(0.5f, {0, 68})})));
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.6f, 0.1f), engine::ScaleTo::create(0.6f, 1.0f)})));
        h.scene()->addChild(sprite);
    }
    for (int i = 0; i < 30; ++i) {
        engine::ParticleSystem* burst = endlessBurst();
        burst->setPosition(16.0f * i, 400);
        h.scene()->addChild(burst, 10);
    }
    h.advance(2);  // every burst is full
    int particles = 0;
    for (engine::Node* child : h.scene()->getChildren()) {
        if (auto* burst = dynamic_cast<engine::ParticleSystem*>(child)) {
            particles += burst->getParticleCount();
        }
    }
    for (auto _ : state) {
        Director::getInstance()->stepFrame(harness::Harness::kFrameTime);
    }
    state.counters["particles"] = particles;
    state.counters["goal_us"] = 50;
}
BENCHMARK(BM_FrameStepOfABusyScene)->Unit(benchmark::kMicrosecond);

/// A tap that every one of 100 listeners is offered and none claims, timed from the touch
/// to its end. With the argument 1 the scene changes before every tap, as in play, where
/// bursts come and go nearly every frame: a node is added and the one added before goes.
void BM_TouchThroughAHundredListeners(benchmark::State& state) {
    harness::Harness h;
    h.run(engine::Scene::create());
    for (int i = 0; i < 100; ++i) {
        engine::Node* node = engine::Node::create();
        h.scene()->addChild(node, i % 5);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, node);
    }
    const bool treeChanges = state.range(0) != 0;
    engine::View* view = Director::getInstance()->getView();
    engine::Node* added = nullptr;
    for (auto _ : state) {
        if (treeChanges) {
            if (added) {
                added->removeFromParent();
            }
            added = engine::Node::create();
            h.scene()->addChild(added, 3);
        }
        auto start = std::chrono::steady_clock::now();
        view->designTouchBegan(0, {240, 400});
        view->designTouchEnded(0, {240, 400});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["goal_us"] = 5;
}
BENCHMARK(BM_TouchThroughAHundredListeners)
    ->ArgName("tree_changed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// Reads the resident size without touching the heap, so that measuring changes nothing.
long residentKilobytes() {
    char text[128] = {};
    int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    long pages = 0;
    long resident = 0;
    if (length <= 0 || std::sscanf(text, "%ld %ld", &pages, &resident) != 2) {
        return 0;
    }
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

/// 100,000 frames, each adding 10 nodes (8 moving sprites, a particle burst and a digit
/// label) and removing the previous frame's 10: live objects and resident memory after
/// the first 1,000 frames and at the end.
void BM_MemoryOverALongSession(benchmark::State& state) {
    for (auto _ : state) {
        harness::Harness h;
        h.run(engine::Scene::create());
        engine::Node* layer = engine::Node::create();
        h.scene()->addChild(layer);
        auto frame = [layer] {
            layer->removeAllChildren();
            for (int i = 0; i < 8; ++i) {
                engine::Sprite* sprite = tileSprite();
                sprite->runAction(engine::MoveBy::create(1, {10, 10}));
                layer->addChild(sprite);
            }
            layer->addChild(endlessBurst());
            layer->addChild(
                engine::LabelAtlas::create("1234", "fonts/number_font01.png", 25, 30, '0'));
            Director::getInstance()->stepFrame(harness::Harness::kFrameTime);
        };
        for (int i = 0; i < 1000; ++i) {
            frame();
        }
        long liveEarly = engine::Ref::liveCount();
        long residentEarly = residentKilobytes();
        size_t heapEarly = mallinfo2().uordblks;
        for (int i = 1000; i < 100000; ++i) {
            frame();
        }
        // Read everything before the counters, whose map allocates.
        long liveLate = engine::Ref::liveCount();
        long residentLate = residentKilobytes();
        size_t heapLate = mallinfo2().uordblks;
        state.counters["live_after_1k"] = liveEarly;
        state.counters["live_after_100k"] = liveLate;
        state.counters["rss_kb_after_1k"] = residentEarly;
        state.counters["rss_kb_after_100k"] = residentLate;
        // Bytes the allocator has handed out and not had back: what the engine itself holds.
        state.counters["heap_bytes_after_1k"] = static_cast<double>(heapEarly);
        state.counters["heap_bytes_after_100k"] = static_cast<double>(heapLate);
        // The figures: what the last 99,000 frames added, which should be nothing.
        state.counters["live_growth"] = liveLate - liveEarly;
        state.counters["rss_growth_kb"] = residentLate - residentEarly;
        state.counters["goal_growth"] = 0;
    }
}
BENCHMARK(BM_MemoryOverALongSession)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
