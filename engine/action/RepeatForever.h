#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an action again and again until the node stops it or is cleaned up.
class RepeatForever : public Action {
public:
    /// A new autoreleased repetition of `action` (retained), or null.
    static RepeatForever* create(Action* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    void stop() override { m_inner->stop(); }

private:
    explicit RepeatForever(Action* action) : Action(0), m_inner(action) {}

    RefPtr<Action> m_inner;
};

}  // namespace engine
