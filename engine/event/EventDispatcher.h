#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyCode.h"

namespace engine {

class Node;
class Scene;
class Touch;

/// Hands touches and keys to the listeners of the running scene, by
/// scene-graph priority: the listener of the node drawn on top hears first.
class EventDispatcher {
public:
    /// Registers `listener` (retained) on `node`; it is removed with the node's clean-up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    /// Number of registered listeners.
    size_t getListenerCount() const { return m_listeners.size(); }

    /// While disabled (during a scene transition) no listener hears anything.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    /// Each touch step, with the touch in design units.
    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    /// A key going down or coming up.
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

private:
    enum class TouchStep { Moved, Ended, Cancelled };

    void dispatchClaimedTouch(Touch* touch, TouchStep step);
    void dispatchKey(KeyCode key, bool released);
    /// Listeners of running nodes, top-drawn node first, as a snapshot that
    /// survives handlers adding or removing listeners.
    std::vector<RefPtr<EventListener>> listenersByPriority();
    void sortByPriority(Scene* scene);

    std::vector<RefPtr<EventListener>> m_listeners;
    std::vector<EventListener*> m_sorted;
    std::vector<int> m_rankStarts;  // where each draw rank's listeners go in m_sorted
    unsigned long m_sortedTreeGeneration = 0;
    unsigned long m_listenersGeneration = 0;
    unsigned long m_sortedListenersGeneration = ~0ul;
    const Scene* m_sortedScene = nullptr;
    bool m_enabled = true;
};

}  // namespace engine
