#include "desktop/LevelPlay.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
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

const LevelOnScreen* levelOnScreen() {
    const GameScene* scene = GameScene::m_GameScene;
    const engine::Node* shown = engine::Director::getInstance()->getRunningScene();
    return scene && shown && scene->getParent() == shown ? scene : nullptr;
}

const LevelModel* liveLevel() {
    const GameScene* scene = GameScene::m_GameScene;
    return scene ? &scene->getLevel() : nullptr;
}
