/*
 * Keeps one list of running actions, each entry holding references to its action and target.
 * Removing only flags an entry, and update() erases the flagged ones after its loop. That lets an
 * action's callback add or remove actions while the list is being stepped, without shifting the
 * entries still to come.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Running running;
    running.action = action;
    running.target = target;
    running.paused = paused;
    action->startWithTarget(target);
    m_running.push_back(std::move(running));
}

void ActionManager::removeAction(Action* action) {
    for (Running& running : m_running) {
        if (running.action.get() == action) {
            running.removed = true;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Running& running : m_running) {
        if (running.target.get() == target) {
            running.removed = true;
        }
    }
}

void ActionManager::removeAllActions() {
    for (Running& running : m_running) {
        running.removed = true;
    }
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    // Flagged entries stay in the list until the next sweep, so they must be left out.
    return std::count_if(m_running.begin(), m_running.end(), [target](const Running& r) {
        return r.target.get() == target && !r.removed;
    });
}

void ActionManager::pauseTarget(Node* target) {
    // Only entries already in the list are paused; an action added later follows its own `paused`
    // argument.
    for (Running& running : m_running) {
        if (running.target.get() == target) {
            running.paused = true;
        }
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Running& running : m_running) {
        if (running.target.get() == target) {
            running.paused = false;
        }
    }
}

void ActionManager::update(float dt) {
    // Actions started by callbacks during this loop are appended and first
    // step next frame; index access survives the vector growing.
    size_t count = m_running.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_running[i].removed || m_running[i].paused) {
            continue;
        }
        // step() may run a callback that adds actions and so moves the entries in memory. This
        // reference stays valid, and the entry is looked up again by index afterwards.
        RefPtr<Action> action = m_running[i].action;
        action->step(dt);
        if (action->isDone()) {
            m_running[i].removed = true;
            action->stop();
        }
    }
    // Entries flagged since the last sweep go here too, which releases their references to action
    // and target.
    m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                   [](const Running& r) { return r.removed; }),
                    m_running.end());
}

}  // namespace engine
