#include "desktop/LevelPlay.h"

#include "engine/director/Director.h"
#include "game/play/FailDialog.h"
#include "game/play/GameScene.h"
#include "game/play/SuccessDialog.h"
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

// The game scene adds its result dialog as a child of its own once the clock has run out.
std::optional<ShownResult> shownResult() {
    GameScene* scene = GameScene::m_GameScene;
    if (!scene || scene->getGameState() != STATE_STOPPED) {
        return std::nullopt;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* success = dynamic_cast<SuccessDialog*>(child)) {
            return ShownResult{true, success->getStarNums()};
        }
        if (dynamic_cast<FailDialog*>(child)) {
            return ShownResult{false, 0};
        }
    }
    return std::nullopt;
}
