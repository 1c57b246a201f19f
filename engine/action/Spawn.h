#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs actions together; it lasts as long as the longest of them.
class Spawn : public Action {
public:
    /// A new autoreleased spawn of `actions` (retained), or null if one is null.
    static Spawn* create(std::initializer_list<Action*> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Spawn(std::vector<RefPtr<Action>> actions, float duration)
        : Action(duration), m_actions(std::move(actions)), m_finished(m_actions.size()) {}

    std::vector<RefPtr<Action>> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace engine
