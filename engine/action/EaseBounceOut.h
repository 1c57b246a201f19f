#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Plays an action on the standard bounce-out curve: it reaches its end
/// early, then bounces back three times with ever smaller hops, never past the end.
class EaseBounceOut : public Action {
public:
    /// A new autoreleased eased copy of the timing of `action` (retained), or null.
    static EaseBounceOut* create(Action* action);
    /// The curve itself: 0 at 0, 1 at 1, never above 1.
    static float bounceTime(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override { m_inner->stop(); }

private:
    explicit EaseBounceOut(Action* action) : Action(action->getDuration()), m_inner(action) {}

    RefPtr<Action> m_inner;
};

}  // namespace engine
