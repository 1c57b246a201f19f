/*
 * Each move creates a new scene and hands it to fadeToScene.
 */
#include "game/app/GameNavigation.h"

#include "game/menus/LevelChoiceScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/state/GameData.h"
#include "game/ui/SceneChange.h"

void GameNavigation::toModeChoice() {
    fadeToScene(ModeChoiceScene::createScene(*this));
}

void GameNavigation::toLevelChoice() {
    fadeToScene(LevelChoiceScene::createScene(*this));
}

void GameNavigation::startLevel(int level) {
    // The scene factory takes no level number, so the choice is stored in GameData before the
    // scene is made.
    GameData::getIns()->setCurrentLevel(level);
    fadeToScene(GameScene::createScene(*this));
}
