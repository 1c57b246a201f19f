/*
 * Screen changes as free functions, each fading to a newly created scene; startLevel stores its
 * number and then goes through restartLevel.
 */
#include "game/ui/Navigation.h"

#include "game/menus/LevelChoiceScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/state/GameData.h"
#include "game/ui/SceneChange.h"

namespace navigation {

void toModeChoice() {
    fadeToScene(ModeChoiceScene::createScene());
}

void toLevelChoice() {
    fadeToScene(LevelChoiceScene::createScene());
}

void startLevel(int level) {
    GameData::getIns()->setCurrentLevel(level);
    restartLevel();
}

void restartLevel() {
    // Sets no level, so the number last stored in GameData stays current.
    fadeToScene(GameScene::createScene());
}

}  // namespace navigation
