/*
 * Wraps a layer in a scene and fades over to a scene, checking for null before each pointer is
 * passed on to the engine.
 */
#include "game/ui/SceneChange.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

engine::Scene* sceneHolding(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) {
        scene->addChild(layer, 0);
    }
    return scene;
}

void fadeToScene(engine::Scene* scene) {
    if (scene) {
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
    }
}
