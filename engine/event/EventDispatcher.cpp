/*
 * Sends touches and keys to the listeners in the running scene, topmost drawn node first. The
 * sorted order is cached and rebuilt when the scene, the node tree or the listener list has
 * changed. A touch listener that accepts the began step claims the touch, and later steps go only
 * to listeners holding a claim. Dispatch walks a copied list of references, so handlers may add or
 * remove listeners; one added by a handler waits for the next dispatch.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

/// The scene `node` belongs to, or null when it hangs in no scene.
const Node* rootOf(const Node* node) {
    // Climbs to the topmost ancestor, whatever kind of node that is; callers compare the result
    // with the running scene, so detached trees do not match.
    while (node->getParent()) {
        node = node->getParent();
    }
    return node;
}

EventListenerTouchOneByOne* asTouch(EventListener* listener) {
    return listener->getType() == EventListener::Type::TouchOneByOne
               ? static_cast<EventListenerTouchOneByOne*>(listener)
               : nullptr;
}

EventListenerKeyboard* asKeyboard(EventListener* listener) {
    return listener->getType() == EventListener::Type::Keyboard
               ? static_cast<EventListenerKeyboard*>(listener)
               : nullptr;
}

bool hears(const EventListener* listener) {
    // Removal sets the node to null, so a listener removed by an earlier handler is skipped even
    // though the copied list still holds it.
    return listener->isEnabled() && listener->getNode() && listener->getNode()->isRunning();
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Refusing a listener that already has a node keeps it in the list at most once. Sorting
    // relies on the listed listeners having a non-null node.
    if (!listener || !node || listener->getNode()) {
        return;
    }
    listener->setNode(node);
    m_listeners.emplace_back(listener);
    ++m_listenersGeneration;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it =
        std::find_if(m_listeners.begin(), m_listeners.end(),
                     [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == m_listeners.end()) {
        return;
    }
    // The node is cleared before the erase, which may drop the last reference to the listener.
    listener->setNode(nullptr);
    m_listeners.erase(it);
    ++m_listenersGeneration;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        if ((*it)->getNode() == node) {
            (*it)->setNode(nullptr);
            it = m_listeners.erase(it);
            ++m_listenersGeneration;
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (const RefPtr<EventListener>& listener : m_listeners) {
        listener->setNode(nullptr);
    }
    m_listeners.clear();
    ++m_listenersGeneration;
}

void EventDispatcher::sortByPriority(Scene* scene) {
    m_sorted.clear();
    if (!scene) {
        return;
    }
    // A counting sort by draw number, top-drawn first, in two passes over the listeners:
    // no comparisons, and the listeners of one node keep their registration order.
    const int nodes = scene->numberInDrawOrder(0);
    auto rankFromTop = [nodes](const EventListener* listener) {
        return nodes - 1 - listener->getNode()->getDrawOrderNumber();
    };
    // One slot more than there are ranks: counts go in at rank + 1, so the running sum below turns
    // each rank's slot into its first position.
    m_rankStarts.assign(nodes + 1, 0);
    for (const RefPtr<EventListener>& listener : m_listeners) {
        if (rootOf(listener->getNode()) == scene) {
            ++m_rankStarts[rankFromTop(listener.get()) + 1];
        }
    }
    for (int rank = 1; rank <= nodes; ++rank) {
        m_rankStarts[rank] += m_rankStarts[rank - 1];
    }
    m_sorted.resize(m_rankStarts[nodes]);
    for (const RefPtr<EventListener>& listener : m_listeners) {
        if (rootOf(listener->getNode()) == scene) {
            // For 3 nodes and listeners with draw numbers 2, 0, 2 the starts are 0, 2, 2, 3, so
            // the listeners land in positions 0, 2 and 1. The increment moves the start on for the
            // next listener of the same node.
            m_sorted[m_rankStarts[rankFromTop(listener.get())]++] = listener.get();
        }
    }
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersByPriority() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (m_sortedTreeGeneration != Node::treeGeneration() || m_sortedScene != scene ||
        m_sortedListenersGeneration != m_listenersGeneration) {
        sortByPriority(scene);
        m_sortedTreeGeneration = Node::treeGeneration();
        m_sortedScene = scene;
        m_sortedListenersGeneration = m_listenersGeneration;
    }
    return std::vector<RefPtr<EventListener>>(m_sorted.begin(), m_sorted.end());
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    if (!m_enabled) {
        return;
    }
    Event event;
    for (const RefPtr<EventListener>& entry : listenersByPriority()) {
        auto* listener = asTouch(entry.get());
        if (!listener || !hears(listener) || !listener->onTouchBegan) {
            continue;
        }
        event.setCurrentTarget(listener->getNode());
        if (listener->onTouchBegan(touch, &event)) {
            // The claim is made whether or not the listener swallows; one that returns false hears
            // nothing more of this touch.
            listener->claim(touch);
            if (listener->isSwallowTouches()) {
                return;
            }
        }
    }
}

void EventDispatcher::dispatchTouchMoved(Touch* touch) {
    dispatchClaimedTouch(touch, TouchStep::Moved);
}

void EventDispatcher::dispatchTouchEnded(Touch* touch) {
    dispatchClaimedTouch(touch, TouchStep::Ended);
}

void EventDispatcher::dispatchTouchCancelled(Touch* touch) {
    dispatchClaimedTouch(touch, TouchStep::Cancelled);
}

void EventDispatcher::dispatchClaimedTouch(Touch* touch, TouchStep step) {
    std::vector<RefPtr<EventListener>> listeners = listenersByPriority();
    Event event;
    for (const RefPtr<EventListener>& entry : listeners) {
        auto* listener = asTouch(entry.get());
        if (!listener || !listener->hasClaimed(touch)) {
            continue;
        }
        // Released before the checks below, so a disabled listener, or one whose node is not
        // running, does not keep a claim on a finished touch.
        if (step != TouchStep::Moved) {
            listener->unclaim(touch);
        }
        // The dispatcher's flag is read again for each listener, so a handler that disables it
        // silences the ones after it, while their claims are still released.
        if (!m_enabled || !hears(listener)) {
            continue;
        }
        const auto& handler = step == TouchStep::Moved   ? listener->onTouchMoved
                              : step == TouchStep::Ended ? listener->onTouchEnded
                                                         : listener->onTouchCancelled;
        if (handler) {
            event.setCurrentTarget(listener->getNode());
            handler(touch, &event);
        }
        // A swallowing listener ends the walk even when it has no handler for this step.
        if (listener->isSwallowTouches()) {
            break;
        }
    }
    if (step != TouchStep::Moved) {
        // Listeners below a swallowing one never claimed it, but a removed
        // listener may still hold the claim: forget the touch everywhere.
        for (const RefPtr<EventListener>& entry : m_listeners) {
            if (auto* listener = asTouch(entry.get())) {
                listener->unclaim(touch);
            }
        }
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    dispatchKey(key, false);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    dispatchKey(key, true);
}

// Keys have no claiming or swallowing, so the walk goes on after a handler has run. The
// dispatcher's enabled flag is read just once, before the walk.
void EventDispatcher::dispatchKey(KeyCode key, bool released) {
    if (!m_enabled) {
        return;
    }
    Event event;
    for (const RefPtr<EventListener>& entry : listenersByPriority()) {
        auto* listener = asKeyboard(entry.get());
        if (!listener || !hears(listener)) {
            continue;
        }
        const auto& handler = released ? listener->onKeyReleased : listener->onKeyPressed;
        if (handler) {
            event.setCurrentTarget(listener->getNode());
            handler(key, &event);
        }
    }
}

}  // namespace engine
