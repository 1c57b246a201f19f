// A level as a player plays it, 60 frames a second, the desktop bot's greedy policy tapping
// whenever the board takes a tap: the whole level without drawing, bot and all; and the
// frames a player sees, stepped and drawn by our offscreen renderer at 480 x 800: the level
// played by the bot, a quiet level, tiles growing back, the success dialog popping in over
// the colour prop's bursts. Each frame benchmark reports its median and worst frame and
// its ratio to the floor (bench/support/Floor.h) drawn after every frame; each prints its
// goal beside its figure. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "bench/support/SoftwareStage.h"
#include "desktop/LevelPlay.h"
#include "desktop/bots/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/app/GameNavigation.h"
#include "game/play/GameScene.h"
#include "game/play/SuccessDialog.h"
#include "tests/harness/Harness.h"

namespace {

using benchsupport::FrameTimes;
using benchsupport::median;
using benchsupport::SoftwareStage;
using benchsupport::softwareStage;
using engine::Director;
using Clock = std::chrono::steady_clock;

// A quiet stretch of play, and the frames of a pop and its tiles growing back: they fall
// for 0.5 s and grow for 0.6 s after the board's rest.
constexpr int kQuietFrames = 300;
constexpr int kRegrowFrames = 75;
// The success dialog's panel pops in over 1 s.
constexpr int kPopInFrames = 60;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/// Starts level 1 of mode 1 on a board seeded from a fixed clock and steps until the
/// level is in play, its fade over (its first frame runs the clock); returns its game scene.
GameScene* startLevel(harness::Harness& harness) {
    static GameNavigation navigation;
    engine::fixWallClock(1767225600);
    startLevelPlay(navigation, 1, 1);
    while (!levelOnScreen()) {
        harness.step();
    }
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    return GameScene::m_GameScene;
}

/// The bot's tap on the running scene in frame `frame`, if it taps then.
std::optional<engine::Vec2> tapOf(Bot& bot, long frame) {
    return bot.nextTap(levelOnScreen(), Director::getInstance()->getRunningScene(), frame);
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

/// The whole level without drawing, each frame timed with the bot's choice and its tap: the
/// level's total CPU time (the figure, goal 8 ms) and its largest frame (goal 1 ms) in
/// CPU time, the median over the levels played; beside it the largest in wall-clock time,
/// and the largest before the frame that judges the level, which writes the records and
/// the settings to disk.
void BM_WholeLevelByTheBot(benchmark::State& state) {
    SoftwareStage& stage = softwareStage();
    stage.draw(false);
    std::vector<double> largestCpu, largestWall, largestBeforeJudging;
    size_t frames = 0;
    for (auto _ : state) {
        GameScene* scene = startLevel(stage.harness);
        Bot bot;
        std::vector<double> cpu, wall;
        for (long frame = 0; scene->getGameState() == STATE_PLAYING; ++frame) {
            Clock::time_point start = Clock::now();
            double cpuStart = threadCpuSeconds();
            if (std::optional<engine::Vec2> tap = tapOf(bot, frame)) {
                Director::getInstance()->getView()->designTouchBegan(0, *tap);
                Director::getInstance()->getView()->designTouchEnded(0, *tap);
            }
            Director::getInstance()->stepFrame(harness::Harness::kFrameTime);
            cpu.push_back(threadCpuSeconds() - cpuStart);
            wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        double total = 0;
        for (double seconds : cpu) {
            total += seconds;
        }
        state.SetIterationTime(total);
        frames = cpu.size();
        largestCpu.push_back(largest(cpu));
        largestWall.push_back(largest(wall));
        largestBeforeJudging.push_back(largest(std::vector<double>(cpu.begin(), cpu.end() - 1)));
    }
    state.counters["goal_ms"] = 8;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["score"] = GameScene::m_GameScene->getLevel().score();
    state.counters["largest_step_ms"] = median(largestCpu) * 1e3;
    state.counters["goal_largest_step_ms"] = 1;
    state.counters["largest_step_wall_ms"] = median(largestWall) * 1e3;
    state.counters["largest_play_step_ms"] = median(largestBeforeJudging) * 1e3;
    stage.draw(true);
    engine::releaseWallClock();
}
BENCHMARK(BM_WholeLevelByTheBot)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The level played by the bot to its end, every frame drawn; the bot's choice is left out
/// of the frame, its tap is in. Goal: the drawing at most 3 floors (`draw_x_floor`).
void BM_LevelPlayedByTheBot(benchmark::State& state) {
    SoftwareStage& stage = softwareStage();
    FrameTimes times(*stage.timed, *stage.floor);
    for (auto _ : state) {
        GameScene* scene = startLevel(stage.harness);
        Bot bot;
        times.startRun();
        for (long frame = 0; scene->getGameState() == STATE_PLAYING; ++frame) {
            times.step(tapOf(bot, frame));
        }
        state.SetIterationTime(times.runSeconds());
    }
    times.report(state);
    state.counters["goal_draw_x_floor"] = 3;
    engine::releaseWallClock();
}
BENCHMARK(BM_LevelPlayedByTheBot)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Five seconds of the level in play with nobody tapping: the board at rest, the clock
/// running. Goal: the whole frame at most 1.5 floors (`x_floor`).
void BM_QuietLevelInPlay(benchmark::State& state) {
    SoftwareStage& stage = softwareStage();
    FrameTimes times(*stage.timed, *stage.floor);
    for (auto _ : state) {
        startLevel(stage.harness);
        times.startRun();
        for (int frame = 0; frame < kQuietFrames; ++frame) {
            times.step();
        }
        state.SetIterationTime(times.runSeconds());
    }
    times.report(state);
    state.counters["goal_x_floor"] = 1.5;
    engine::releaseWallClock();
}
BENCHMARK(BM_QuietLevelInPlay)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The bot's first tap, on the largest group of the level's first board, and the frames of
/// the tiles falling and growing back after it, scaled every frame.
void BM_TilesGrowingBack(benchmark::State& state) {
    SoftwareStage& stage = softwareStage();
    FrameTimes times(*stage.timed, *stage.floor);
    for (auto _ : state) {
        startLevel(stage.harness);
        Bot bot;
        std::optional<engine::Vec2> tap;
        for (long frame = 0; !(tap = tapOf(bot, frame)); ++frame) {
            stage.harness.step();
        }
        times.startRun();
        times.step(tap);
        for (int frame = 1; frame < kRegrowFrames; ++frame) {
            times.step();
        }
        state.SetIterationTime(times.runSeconds());
    }
    times.report(state);
    engine::releaseWallClock();
}
BENCHMARK(BM_TilesGrowingBack)->UseManualTime()->Unit(benchmark::kMillisecond);

int liveParticles(engine::Node* node) {
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node);
    int count = burst ? burst->getParticleCount() : 0;
    for (engine::Node* child : node->getChildren()) {
        count += liveParticles(child);
    }
    return count;
}

/// The bot plays the level until 0.8 s are left; with 0.2 s left the colour prop pops
/// every tile of one colour, and the clock runs out while their bursts fly. Returns the
/// success dialog, or null when the level failed.
SuccessDialog* endWithBursts(SoftwareStage& stage) {
    GameScene* scene = startLevel(stage.harness);
    Bot bot;
    const LevelModel& level = scene->getLevel();
    engine::View* view = Director::getInstance()->getView();
    for (long frame = 0; level.secondsLeft() > 0.8f; ++frame) {
        if (std::optional<engine::Vec2> tap = tapOf(bot, frame)) {
            view->designTouchBegan(0, *tap);
            view->designTouchEnded(0, *tap);
        }
        stage.harness.step();
    }
    while (level.secondsLeft() > 0.2f) {
        stage.harness.step();
    }
    scene->ColorPropCallBack(nullptr);
    while (scene->getGameState() == STATE_PLAYING) {
        stage.harness.step();
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<SuccessDialog*>(child)) {
            return dialog;
        }
    }
    return nullptr;
}

/// The second the success dialog pops in over the colour prop's bursts, from the frame
/// after the level ended; the level up to then is played without drawing. Goal: the worst
/// frame at most 0.6 ms (`worst_ms`, the median of the runs' worst).
void BM_SuccessDialogPopsInOverBursts(benchmark::State& state) {
    SoftwareStage& stage = softwareStage();
    FrameTimes times(*stage.timed, *stage.floor);
    int particles = 0;
    for (auto _ : state) {
        stage.draw(false);
        SuccessDialog* dialog = endWithBursts(stage);
        stage.draw(true);
        if (!dialog) {
            state.SkipWithError("the level failed; no success dialog");
            break;
        }
        particles = liveParticles(stage.harness.scene());
        times.startRun();
        for (int frame = 0; frame < kPopInFrames; ++frame) {
            times.step();
        }
        state.SetIterationTime(times.runSeconds());
    }
    times.report(state);
    state.counters["particles_at_end"] = particles;
    state.counters["goal_worst_ms"] = 0.6;
    engine::releaseWallClock();
}
BENCHMARK(BM_SuccessDialogPopsInOverBursts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
