/*
 * Puts the running screen into words by looking at which node types stand in the scene tree.
 * screenLabel picks the scene, finds the screen among its direct children and, for a level in
 * play, passes it to levelLabel, which looks for a dialog one step further down. Numbers come from
 * the level model and the current level and mode from GameData, so the label keeps no state of its
 * own.
 */
#include "web/ScreenLabel.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/board/LevelModel.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/LogoScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/menus/OptionDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/GameScene.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"

namespace {

// The first child of `parent` that is a `T`, or null. A screen stands right under its scene
// (sceneHolding) and its dialogs right under the screen: the label, read every frame, looks
// there only, never through the board's tiles and particles.
template <typename T>
const T* child(const engine::Node& parent) {
    for (const engine::Node* node : parent.getChildren()) {
        if (const auto* found = dynamic_cast<const T*>(node)) {
            return found;
        }
    }
    return nullptr;
}

// Tells whether a dialog or screen is present when nothing needs to be read from it.
template <typename T>
bool holds(const engine::Node& parent) {
    return child<T>(parent) != nullptr;
}

std::string modeName(int mode) {
    switch (mode) {
        case MODE_NORMAL:
            return "Normal";
        case MODE_HARD:
            return "Hard";
        // Any value other than the two above, not just the easy mode's own, is named "Easy".
        default:
            return "Easy";
    }
}

std::string levelLabel(const GameScene& game) {
    // Pause is tested first and hides the level and score. The passed and failed texts below
    // return before the time is added.
    if (holds<PauseDialog>(game)) {
        return "Paused";
    }
    const LevelModel& level = game.getLevel();
    const GameData* data = GameData::getIns();
    const std::string name = "Level " + std::to_string(data->getCurrentLevel()) + " of " +
                             modeName(data->getCurrentMode());
    const std::string score =
        "score " + std::to_string(level.score()) + " of " + std::to_string(level.target());
    if (holds<SuccessDialog>(game)) {
        return name + " passed: " + score;
    }
    if (holds<FailDialog>(game)) {
        return name + " failed: " + score;
    }
    // Rounding up keeps a running level from showing zero: 0.2 seconds left reads "1 second left",
    // and only 0.0 reads "0 seconds left".
    const int seconds = static_cast<int>(std::ceil(level.secondsLeft()));
    return name + ": " + score + ", " + std::to_string(seconds) +
           (seconds == 1 ? " second left" : " seconds left");
}

}  // namespace

std::string screenLabel() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the cast gives null and `scene` stays null, so the one check below
    // covers both that and a fade without an incoming scene.
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) {
        scene = fade->getInScene();
    }
    if (!scene) {
        return "";
    }
    if (const GameScene* game = child<GameScene>(*scene)) {
        return levelLabel(*game);
    }
    if (const LevelChoiceScene* choice = child<LevelChoiceScene>(*scene)) {
        return holds<OptionDialog>(*choice)
                   ? "Options"
                   : "Level choice of " + modeName(GameData::getIns()->getCurrentMode());
    }
    if (holds<ModeChoiceScene>(*scene)) {
        return "Mode choice";
    }
    return holds<LogoScene>(*scene) ? "Start screen" : "";
}
