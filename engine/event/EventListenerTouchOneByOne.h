#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Event;
class Touch;

/// Touch handlers for one touch at a time. `onTouchBegan` returns true to
/// claim a touch; only a claimed touch reaches `onTouchMoved` and
/// `onTouchEnded`. A claiming listener that swallows hides the touch from
/// every listener below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    /// A new autoreleased listener with no handlers.
    static EventListenerTouchOneByOne* create();
    /// A new autoreleased listener with the same handlers and swallow flag.
    EventListenerTouchOneByOne* clone() const;

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    /// Whether this listener claimed `touch`.
    bool hasClaimed(const Touch* touch) const;
    void claim(const Touch* touch) { m_claimed.push_back(touch); }
    void unclaim(const Touch* touch);

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallowTouches = false;
    std::vector<const Touch*> m_claimed;
};

}  // namespace engine
