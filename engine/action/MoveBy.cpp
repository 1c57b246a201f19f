/*
 * Places the node at its remembered start plus a share of the offset, so repeated updates replace
 * one another instead of adding up.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    m_target->setPosition(m_start + m_delta * t);
}

}  // namespace engine
