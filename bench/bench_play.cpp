// A level as a player plays it: the whole 30 seconds at 60 frames a second, the desktop
// bot's greedy policy tapping whenever the board takes a tap, first without drawing and
// then with SDL's software drawing at 480 x 800; and the frame in which the success
// dialog pops in over a board full of bursts. The level's own frames are timed, from its
// first frame of play to the frame that judges it; building the scene and the bot's
// thinking are not. Each prints its goal beside its figure; run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/support/SoftwareStage.h"
#include "desktop/LevelPlay.h"
#include "desktop/bots/Bot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"
#include "game/play/SuccessDialog.h"
#include "game/state/GameData.h"
#include "tests/harness/Harness.h"

namespace {

using engine::Director;
using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/// What each frame of a level cost: wall-clock and CPU seconds, in frame order.
struct LevelFrames {
    std::vector<double> wall;
    std::vector<double> cpu;
    int score = 0;
};

/// Starts level 1 of mode 1 on a board seeded from a fixed clock and steps until the
/// level is in play (its first frame runs the clock); returns its game scene.
GameScene* startLevel(harness::Harness& harness) {
    engine::fixWallClock(1767225600);
    startLevelPlay(1, 1);
    harness.step();
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    return GameScene::m_GameScene;
}

/// Plays the level of `scene` to its end with `bot`, timing each frame with the bot's tap;
/// with `floors`, draws and times a floor after each frame into it.
LevelFrames playToTheEnd(GameScene* scene, Bot& bot, std::vector<double>* floors = nullptr) {
    LevelFrames frames;
    engine::View* view = Director::getInstance()->getView();
    for (long frame = 0; scene->getGameState() == STATE_PLAYING; ++frame) {
        std::optional<engine::Vec2> tap =
            bot.nextTap(Director::getInstance()->getRunningScene(), frame);
        Clock::time_point start = Clock::now();
        double cpuStart = threadCpuSeconds();
        if (tap) {
            view->designTouchBegan(0, *tap);
            view->designTouchEnded(0, *tap);
        }
        Director::getInstance()->stepFrame(harness::Harness::kFrameTime);
        frames.cpu.push_back(threadCpuSeconds() - cpuStart);
        frames.wall.push_back(benchsupport::secondsSince(start));
        if (floors) {
            floors->push_back(benchsupport::timeFloor());
        }
    }
    frames.score = GameData::getIns()->getCurrentScore();
    return frames;
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values) {
        total += v;
    }
    return total;
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

/// The whole level without drawing: its total CPU time (the figure, goal 100 ms) and its
/// largest frame step (goal 1 ms) in CPU time, the median over the levels played; beside
/// it the same in wall-clock time, and the largest step before the frame that judges
/// the level, which writes the records and the settings to disk.
void BM_WholeLevelByTheBot(benchmark::State& state) {
    benchsupport::SoftwareStage& stage = benchsupport::softwareStage();
    Director::getInstance()->setRenderer(nullptr);
    LevelFrames last;
    std::vector<double> largestCpu, largestWall, largestBeforeJudging;
    for (auto _ : state) {
        GameScene* scene = startLevel(stage.harness);
        Bot bot;
        last = playToTheEnd(scene, bot);
        state.SetIterationTime(sum(last.cpu));
        largestCpu.push_back(largest(last.cpu));
        largestWall.push_back(largest(last.wall));
        largestBeforeJudging.push_back(
            largest(std::vector<double>(last.cpu.begin(), last.cpu.end() - 1)));
    }
    state.counters["goal_ms"] = 100;
    state.counters["frames"] = static_cast<double>(last.cpu.size());
    state.counters["score"] = last.score;
    state.counters["largest_step_ms"] = median(largestCpu) * 1e3;
    state.counters["goal_largest_step_ms"] = 1;
    state.counters["largest_step_wall_ms"] = median(largestWall) * 1e3;
    state.counters["largest_play_step_ms"] = median(largestBeforeJudging) * 1e3;
    Director::getInstance()->setRenderer(stage.renderer.get());
    engine::releaseWallClock();
}
BENCHMARK(BM_WholeLevelByTheBot)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same level drawn by the software renderer: the median frame and its ratio to the
/// median floor, one floor drawn after every frame (the time is that of the whole level).
void BM_WholeLevelByTheBotDrawn(benchmark::State& state) {
    benchsupport::SoftwareStage& stage = benchsupport::softwareStage();
    std::vector<double> frames;
    std::vector<double> floors;
    for (auto _ : state) {
        GameScene* scene = startLevel(stage.harness);
        Bot bot;
        LevelFrames level = playToTheEnd(scene, bot, &floors);
        frames.insert(frames.end(), level.wall.begin(), level.wall.end());
        state.SetIterationTime(sum(level.wall));
    }
    state.counters["median_frame_ms"] = median(frames) * 1e3;
    state.counters["max_frame_ms"] = largest(frames) * 1e3;
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["x_floor"] = median(frames) / median(floors);
    engine::releaseWallClock();
}
BENCHMARK(BM_WholeLevelByTheBotDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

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
SuccessDialog* endWithBursts(benchsupport::SoftwareStage& stage) {
    GameScene* scene = startLevel(stage.harness);
    Bot bot;
    GameData* data = GameData::getIns();
    engine::View* view = Director::getInstance()->getView();
    for (long frame = 0; data->getCurrentTime() > 0.8f; ++frame) {
        if (std::optional<engine::Vec2> tap = bot.nextTap(stage.harness.scene(), frame)) {
            view->designTouchBegan(0, *tap);
            view->designTouchEnded(0, *tap);
        }
        stage.harness.step();
    }
    while (data->getCurrentTime() > 0.2f) {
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

/// One frame drawn while the success dialog pops in over the bursts of the colour prop,
/// the argument's number of frames after the level ended; goal 3 ms.
void BM_SuccessDialogPopsInOverBursts(benchmark::State& state) {
    benchsupport::SoftwareStage& stage = benchsupport::softwareStage();
    // The level is played undrawn up to the measured moment.
    Director::getInstance()->setRenderer(nullptr);
    SuccessDialog* dialog = endWithBursts(stage);
    stage.harness.step(static_cast<int>(state.range(0)));
    Director::getInstance()->setRenderer(stage.renderer.get());
    if (!dialog) {
        state.SkipWithError("the level failed; no success dialog");
        return;
    }
    benchsupport::drawAgainstFloor(state, 3);
    state.counters["particles"] = liveParticles(stage.harness.scene());
    state.counters["panel_scale"] = dialog->getChildren().front()->getScale();
    engine::releaseWallClock();
}
BENCHMARK(BM_SuccessDialogPopsInOverBursts)
    ->UseManualTime()
    ->ArgName("frames_after_end")
    ->Arg(1)
    ->Arg(9)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
