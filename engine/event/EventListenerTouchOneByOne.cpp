/*
 * Makes and copies touch listeners, and keeps the touches a listener has claimed in a list
 * searched by address.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // The copy starts enabled, with no node and no claimed touches, whatever the state of the
    // original.
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->m_swallowTouches = m_swallowTouches;
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(m_claimed.begin(), m_claimed.end(), touch) != m_claimed.end();
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // Removes each equal entry, so a touch claimed twice is gone after one call.
    m_claimed.erase(std::remove(m_claimed.begin(), m_claimed.end(), touch), m_claimed.end());
}

}  // namespace engine
