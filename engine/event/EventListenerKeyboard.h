#pragma once

#include <functional>

#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Event;

/// Key handlers; the game listens for releases of the back key.
class EventListenerKeyboard : public EventListener {
public:
    /// A new autoreleased listener with no handlers.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
