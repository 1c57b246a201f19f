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

// The first `T` of `root` and the nodes under it, or null.
template <typename T>
const T* find(const engine::Node* root) {
    if (const auto* found = dynamic_cast<const T*>(root)) {
        return found;
    }
    for (const engine::Node* child : root->getChildren()) {
        if (const T* found = find<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
bool holds(const engine::Node* root) {
    return find<T>(root) != nullptr;
}

std::string modeName(int mode) {
    switch (mode) {
        case MODE_NORMAL:
            return "Normal";
        case MODE_HARD:
            return "Hard";
        default:
            return "Easy";
    }
}

std::string levelLabel(const engine::Node* scene, const LevelModel& level) {
    if (holds<PauseDialog>(scene)) {
        return "Paused";
    }
    const GameData* data = GameData::getIns();
    const std::string name = "Level " + std::to_string(data->getCurrentLevel()) + " of " +
                             modeName(data->getCurrentMode());
    const std::string score =
        "score " + std::to_string(level.score()) + " of " + std::to_string(level.target());
    if (holds<SuccessDialog>(scene)) {
        return name + " passed: " + score;
    }
    if (holds<FailDialog>(scene)) {
        return name + " failed: " + score;
    }
    const int seconds = static_cast<int>(std::ceil(level.secondsLeft()));
    return name + ": " + score + ", " + std::to_string(seconds) +
           (seconds == 1 ? " second left" : " seconds left");
}

}  // namespace

std::string screenLabel() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) {
        scene = fade->getInScene();
    }
    if (!scene) {
        return "";
    }
    if (const GameScene* game = find<GameScene>(scene)) {
        return levelLabel(scene, game->getLevel());
    }
    if (holds<OptionDialog>(scene)) {
        return "Options";
    }
    if (holds<LevelChoiceScene>(scene)) {
        return "Level choice of " + modeName(GameData::getIns()->getCurrentMode());
    }
    if (holds<ModeChoiceScene>(scene)) {
        return "Mode choice";
    }
    return holds<LogoScene>(scene) ? "Start screen" : "";
}
