/*
 * Builds a node that fills the design area and, while keys are enabled, passes key releases on to
 * a virtual method.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The listener pointer doubles as the on/off flag: enabling twice adds no second listener, so
    // a release is not reported twice, and disabling twice does nothing.
    if (!enabled && m_keyboardListener) {
        dispatcher->removeEventListener(m_keyboardListener.get());
        m_keyboardListener = RefPtr<EventListenerKeyboard>();
    } else if (enabled && !m_keyboardListener) {
        m_keyboardListener = EventListenerKeyboard::create();
        m_keyboardListener->onKeyReleased = [this](KeyCode key, Event* event) {
            onKeyReleased(key, event);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(m_keyboardListener.get(), this);
    }
}

void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
