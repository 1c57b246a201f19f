// The menus as a player feels them: entering the level choice of the third mode, whose 40
// buttons are built from its record file, timed from the touch on the mode card to the
// first frame drawn after the fade's midpoint, when the level choice shows, every frame
// drawn by our offscreen renderer at 480 x 800 as a player sees it. Prints its goal beside
// its figure; run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/FrameTimes.h"
#include "bench/support/SoftwareStage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/GameNavigation.h"
#include "game/menus/LevelButton.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/LevelRecord.h"
#include "game/state/ModeType.h"

namespace {

// The fade of a screen change lasts 1 s; its first frame starts it, and 30 frames of
// 1/60 s later it is past its midpoint, where the new screen is drawn.
constexpr int kFramesToTheMidpoint = 31;
const engine::Vec2 kThirdModeCard{240, 140};

/// A player who has reached the last level of the third mode, every level played.
void storeThirdModeProgress() {
    RecordMap records;
    for (int level = 1; level <= levelsInMode(MODE_HARD); ++level) {
        addOpenRecord(records, level);
        const std::string prefix = std::to_string(level) + "_";
        records[prefix + "2"] = 9000 + level;
        records[prefix + "3"] = 12000 + level;
        records[prefix + "4"] = level % 4;
    }
    FileData::getIns()->saveDateByMode(MODE_HARD, records);
    GameData::getIns()->setMode3_Level_Num(levelsInMode(MODE_HARD));
}

int levelButtons(engine::Node* node) {
    int count = dynamic_cast<LevelButton*>(node) ? 1 : 0;
    for (engine::Node* child : node->getChildren()) {
        count += levelButtons(child);
    }
    return count;
}

/// From the mode choice, with the first mode's records cached, into the third mode's
/// level choice; the figure is the time from the touch to the frame after the midpoint.
void BM_EnterTheThirdModesLevelChoice(benchmark::State& state) {
    benchsupport::SoftwareStage& stage = benchsupport::softwareStage();
    benchsupport::FrameTimes times(*stage.timed, *stage.floor);
    storeThirdModeProgress();
    GameData* data = GameData::getIns();
    GameNavigation navigation;
    int buttons = 0;
    for (auto _ : state) {
        data->setCurrentMode(MODE_EASY);
        data->setValueMap(FileData::getIns()->readDataByMode(MODE_EASY));
        stage.harness.run(ModeChoiceScene::createScene(navigation));
        engine::AudioEngine::getInstance()->clearPlayedEffects();
        times.startRun();
        times.step(kThirdModeCard);
        for (int frame = 1; frame < kFramesToTheMidpoint; ++frame) {
            times.step();
        }
        state.SetIterationTime(times.runSeconds());
        auto* fade = dynamic_cast<engine::TransitionFade*>(stage.harness.scene());
        buttons = fade ? levelButtons(fade->getInScene()) : 0;
    }
    if (buttons != levelsInMode(MODE_HARD)) {
        state.SkipWithError("the touch did not lead to the third mode's 40 levels");
    }
    times.report(state);
    state.counters["goal_ms"] = 8;
    state.counters["buttons"] = buttons;
}
BENCHMARK(BM_EnterTheThirdModesLevelChoice)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
