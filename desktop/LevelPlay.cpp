/*
 * Fills the shared GameData with mode, records and level before the new game scene is created, and
 * later reads the result through GameScene::m_GameScene, where no scene gives no result.
 */
#include "desktop/LevelPlay.h"

#include "engine/director/Director.h"
#include "game/play/GameScene.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"

void startLevelPlay(int mode, int level) {
    GameData* data = GameData::getIns();
    data->setCurrentMode(mode);
    data->setValueMap(FileData::getIns()->readDataByMode(static_cast<ModeType>(mode)));
    data->setCurrentLevel(level);
    engine::Director::getInstance()->replaceScene(GameScene::createScene());
}

std::optional<LevelOutcome> shownResult() {
    const GameScene* scene = GameScene::m_GameScene;
    return scene ? scene->getResult() : std::nullopt;
}
