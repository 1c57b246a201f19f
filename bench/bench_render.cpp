// Frame cost of the desktop backend: game-like scenes drawn by SDL's software renderer
// at 480 x 800, each with its goal and its ratio to a plain copy of the 480 x 800
// background drawn after every frame of the same run (the floor), and the start-up of
// poprush to its first presented frame, with the shutdown after it. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/SoftwareStage.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/harness/Harness.h"

using namespace engine;
using benchsupport::drawAgainstFloor;
using benchsupport::drawFloor;
using benchsupport::secondsSince;
using benchsupport::softwareStage;

namespace {

using Clock = std::chrono::steady_clock;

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

/// Draws `scene` each iteration against the floor; `goalMs` is the most the frame may take.
void drawScene(benchmark::State& state, Scene* scene, int settleFrames, double goalMs) {
    softwareStage().harness.run(scene);
    softwareStage().harness.step(settleFrames);  // bursts under way
    drawAgainstFloor(state, goalMs);
    int particles = 0;
    for (Node* child : softwareStage().harness.scene()->getChildren()) {
        if (auto* burst = dynamic_cast<ParticleSystem*>(child)) {
            particles += burst->getParticleCount();
        }
    }
    state.counters["particles"] = particles;
    AutoreleasePool::getInstance()->clear();
}

void BM_BackgroundCopy(benchmark::State& state) {
    softwareStage();
    for (auto _ : state) {
        drawFloor();
    }
}
BENCHMARK(BM_BackgroundCopy)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state) {
    softwareStage();  // the sprite sheet is loaded before the scene is built
    drawScene(state, gameScene(), 0, 1.5);
}
BENCHMARK(BM_GameFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The busy scene after its bursts have run for the argument's number of frames (they
/// are fullest at about 9).
void BM_BusyFrame(benchmark::State& state) {
    softwareStage();
    drawScene(state, busyScene(), static_cast<int>(state.range(0)), 2.0);
}
BENCHMARK(BM_BusyFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(3)
    ->Arg(9)
    ->Arg(20)
    ->Arg(30);

/// Starts `poprush --headless --frames 1 --report-first-frame` with its standard output on
/// `out`; returns its process id, or -1.
pid_t startPoprush(int out) {
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        freopen("/dev/null", "w", stderr);
        execl(POPRUSH_EXE, POPRUSH_EXE, "--headless", "--frames", "1", "--report-first-frame",
              "--data-dir", "/tmp/poprush-bench-data", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

/// Reads `lines` until poprush says its first frame is presented; false when it never does.
bool waitForFirstFrame(FILE* lines) {
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
        if (std::strcmp(line, "poprush: first frame presented\n") == 0) {
            return true;
        }
    }
    return false;
}

/// Start-up as a player waits for it: from the fork of poprush to its first presented
/// frame, whatever the first scene is (loading the sprite sheet, fonts and sounds and
/// drawing that frame). Then the shutdown, from that frame to the exit, which a player
/// closing the window waits for too (shutdown_ms).
void BM_StartupToFirstFrame(benchmark::State& state) {
    double shutdowns = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        Clock::time_point start = Clock::now();
        pid_t pid = startPoprush(out[1]);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        bool presented = pid > 0 && waitForFirstFrame(lines);
        double firstFrame = secondsSince(start);
        while (std::fgetc(lines) != EOF) {
        }
        std::fclose(lines);
        int status = 0;
        bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                      WEXITSTATUS(status) == 0;
        if (!presented || !exited) {
            state.SkipWithError("poprush failed or never presented a frame");
            break;
        }
        state.SetIterationTime(firstFrame);
        shutdowns += secondsSince(start) - firstFrame;
    }
    state.counters["shutdown_ms"] = shutdowns * 1e3 / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = 250;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
