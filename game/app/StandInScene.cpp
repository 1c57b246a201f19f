#include "app/StandInScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

engine::Scene* StandInScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (StandInScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

StandInScene* StandInScene::create() {
    auto* layer = new StandInScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StandInScene::init() {
    if (!Layer::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(engine::Color4B(40, 60, 110, 255)));
    return true;
}
