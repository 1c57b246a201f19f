#pragma once

#include "engine/action/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Moves a node in a straight line to a position.
class MoveTo : public Action {
public:
    /// A new autoreleased action reaching `position` after `duration` seconds.
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position) : Action(duration), m_end(position) {}

    Vec2 m_start;
    Vec2 m_end;
};

}  // namespace engine
