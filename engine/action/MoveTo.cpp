/*
 * Interpolates between the position read at the start and a fixed end.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    // The end is assigned directly because the interpolated sum could miss it by float rounding.
    m_target->setPosition(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

}  // namespace engine
