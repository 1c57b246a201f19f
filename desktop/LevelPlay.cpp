#include "desktop/LevelPlay.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"
#include "game/state/ModeChoice.h"
#include "game/ui/Navigation.h"

void startLevelPlay(Navigation& navigation, int mode, int level) {
    chooseMode(mode);
    // Read into the session as the level choice reads them: the level's best score comes
    // from them, and its result is written over them.
    modeRecords();
    navigation.startLevel(level);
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
