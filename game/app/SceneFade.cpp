/*
 * Wraps the next scene in a fade transition and gives it to the director.
 */
#include "app/SceneFade.h"

#include "engine/director/Director.h"
#include "engine/scene/TransitionFade.h"

void fadeToScene(engine::Scene* scene) {
    if (scene) {
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
    }
}
