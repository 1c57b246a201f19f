#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs actions one after the other. Time left over when one ends goes to the
/// next in the same frame, so a long frame may finish several at once.
class Sequence : public Action {
public:
    /// A new autoreleased sequence of `actions` (retained), or null if one is null.
    static Sequence* create(std::initializer_list<Action*> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Sequence(std::vector<RefPtr<Action>> actions, float duration)
        : Action(duration), m_actions(std::move(actions)) {}

    std::vector<RefPtr<Action>> m_actions;
    size_t m_current = 0;  // the action running now
    float m_currentStart = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
