// Frame cost of the desktop backend: game-like scenes drawn by SDL's software renderer
// at 480 x 800, each also reported as a ratio to a plain copy of the 480 x 800
// background measured in the same run (the floor), and the start-up of poprush to its
// first drawn frame. Run with --benchmark_repetitions=10 for medians.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

/// The software renderer, the loaders and a headless director, for the whole run.
struct Stage {
    Stage() {
        Backend::setInstance(&backend);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        renderer = SdlRenderer::createOffscreen(Size(480, 800));
        Director::getInstance()->setRenderer(renderer.get());
    }

    SdlBackend backend;
    harness::Harness harness;
    std::unique_ptr<SdlRenderer> renderer;
};

Stage& stage() {
    static Stage s;
    return s;
}

Sprite* place(Node* parent, Sprite* sprite, float x, float y) {
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

/// Background, HUD (captions, buttons, clock bar, score digits, a text label) and a
/// full board of 9 x 7 tiles, as the game scene shows them.
Scene* gameScene() {
    Scene* scene = Scene::create();
    place(scene, Sprite::create("img/background.jpg"), 240, 400);
    place(scene, Sprite::createWithSpriteFrameName("pause.png"), 440, 760);
    place(scene, Sprite::createWithSpriteFrameName("game_score_txt.png"), 90, 760);
    place(scene, Sprite::createWithSpriteFrameName("game_limit_txt.png"), 90, 720);
    place(scene, Sprite::createWithSpriteFrameName("progress_bg.png"), 300, 720);
    ProgressTimer* bar =
        ProgressTimer::create(Sprite::createWithSpriteFrameName("progress_bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(70);
    bar->setPosition(300, 720);
    scene->addChild(bar);
    place(scene, Sprite::createWithSpriteFrameName("game_btn_bang.png"), 80, 45);
    place(scene, Sprite::createWithSpriteFrameName("game_btn_time.png"), 400, 45);
    LabelAtlas* score = LabelAtlas::create("12340", "fonts/number_font01.png", 25, 30, '0');
    score->setPosition(160, 745);
    scene->addChild(score);
    Label* level = Label::createWithTTF("Level 12", "fonts/Marker Felt.ttf", 28);
    level->setPosition(240, 680);
    scene->addChild(level);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 7; ++col) {
            std::string frame = "0" + std::to_string(1 + (row * 7 + col) % 7) + "-1.png";
            place(scene, Sprite::createWithSpriteFrameName(frame), 10 + 68 * col + 34,
                  90 + 68 * row + 34);
        }
    }
    return scene;
}

/// The game scene with 20 particle bursts and a dialog over a dim layer.
Scene* busyScene() {
    Scene* scene = gameScene();
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* burst =
            ParticleSystem::create(i % 2 ? "effect/dk.plist" : "effect/stars.plist");
        burst->setPosition(44 + 68 * (i % 7), 124 + 68 * (i / 7) * 3);
        scene->addChild(burst);
    }
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    place(scene, Sprite::createWithSpriteFrameName("normal_dialog.png"), 240, 400);
    place(scene, Sprite::createWithSpriteFrameName("pause_dialog_title.png"), 240, 560);
    place(scene, Sprite::createWithSpriteFrameName("resume_btn.png"), 240, 430);
    place(scene, Sprite::createWithSpriteFrameName("again_btn.png"), 240, 330);
    return scene;
}

/// Seconds per iteration of `draw`, measured over `count` iterations.
template <typename F>
double secondsPer(int count, F draw) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        draw();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / count;
}

/// One plain copy of the background onto the whole picture.
void drawFloor() {
    static RefPtr<Texture2D> background =
        TextureCache::getInstance()->addImage("img/background.jpg");
    SdlRenderer& renderer = *stage().renderer;
    renderer.beginFrame();
    renderer.drawTexture(*background, Rect(0, 0, 480, 800),
                         Quad::of(Rect(0, 0, 480, 800), AffineTransform()), Color4B());
    renderer.endFrame();
}

/// Draws `scene` each iteration and reports the time as a multiple of the floor.
void drawScene(benchmark::State& state, Scene* scene, int settleFrames) {
    stage().harness.run(scene);
    stage().harness.step(settleFrames);  // bursts under way
    double floor = secondsPer(50, drawFloor);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        Director::getInstance()->drawScene();
    }
    double perFrame = std::chrono::duration<double>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    int particles = 0;
    for (Node* child : stage().harness.scene()->getChildren()) {
        if (auto* burst = dynamic_cast<ParticleSystem*>(child)) {
            particles += burst->getParticleCount();
        }
    }
    state.counters["particles"] = particles;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = perFrame / floor;
    AutoreleasePool::getInstance()->clear();
}

void BM_BackgroundCopy(benchmark::State& state) {
    stage();
    for (auto _ : state) {
        drawFloor();
    }
}
BENCHMARK(BM_BackgroundCopy)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state) {
    stage();  // the sprite sheet is loaded before the scene is built
    drawScene(state, gameScene(), 0);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

/// The busy scene after its bursts have run for the argument's number of frames (they
/// are fullest at about 9).
void BM_BusyFrame(benchmark::State& state) {
    stage();
    drawScene(state, busyScene(), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->Arg(3)->Arg(9)->Arg(20)->Arg(30);

/// Process start to exit of `poprush --headless --frames 1`: loading the sprite sheet,
/// fonts and sounds, drawing the first frame, and shutting down.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            execl(POPRUSH_EXE, POPRUSH_EXE, "--headless", "--frames", "1", "--data-dir",
                  "/tmp/poprush-bench-data", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("poprush failed");
        }
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
