#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

/// Steps every running action once per frame. Actions and their targets are
/// retained while the action runs.
class ActionManager {
public:
    /// Starts `action` on `target`; a paused one waits until its target resumes.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    /// Drops every action of every target.
    void removeAllActions();
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Advances every running action by `dt` seconds and drops those that are done.
    void update(float dt);

private:
    struct Running {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool paused = false;
        bool removed = false;
    };

    std::vector<Running> m_running;
};

}  // namespace engine
