#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;

/// A node the size of the design area, positioned by its lower-left corner
/// and scaled around its centre; screens and dialogs derive from it.
class Layer : public Node {
public:
    /// A new autoreleased empty layer, or null.
    static Layer* create();

    bool init() override;

    /// With keys enabled, every key release reaches onKeyReleased() once while
    /// the layer is in the running scene; off by default.
    void setKeyboardEnabled(bool enabled);
    /// Called for each key release while keys are enabled; does nothing here.
    virtual void onKeyReleased(KeyCode key, Event* event);

private:
    RefPtr<EventListenerKeyboard> m_keyboardListener;
};

}  // namespace engine
