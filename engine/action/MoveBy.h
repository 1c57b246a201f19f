#pragma once

#include "engine/action/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves a node in a straight line by an offset from where it starts.
class MoveBy : public Action {
public:
    /// A new autoreleased action moving by `delta` over `duration` seconds.
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta) : Action(duration), m_delta(delta) {}

    Vec2 m_start;
    Vec2 m_delta;
};

}  // namespace engine
