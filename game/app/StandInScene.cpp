#include "app/StandInScene.h"

#include "board/PopNodeLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/ModeType.h"
#include "state/Settings.h"

engine::Scene* StandInScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (StandInScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

StandInScene* StandInScene::create() {
    auto* layer = new StandInScene();
    return finishCreate(layer, layer->init());
}

bool StandInScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // What the start screen and the game scene will do: settings into the session,
    // the shared sprite sheet, then level 1 of mode 1 on the background.
    loadStartupSettings();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
    GameData::getIns()->setCurrentMode(MODE_EASY);
    GameData::getIns()->setCurrentLevel(1);
    GameConfig::getIns()->initGameData(MODE_EASY, 1);
    engine::Sprite* background = engine::Sprite::create("img/background.jpg");
    background->setPosition(240, 400);
    addChild(background, -1);
    if (PopNodeLayer* board = PopNodeLayer::create()) {
        board->setPosition(10, 90);
        addChild(board, 0, 6);
    }
    return true;
}
