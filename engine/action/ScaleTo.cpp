/*
 * Interpolates both scale axes independently from the values read in startWithTarget, which has to
 * run before update.
 */
#include "engine/action/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    // Sets the exact end scale, which start + (end - start) might miss by rounding.
    if (t >= 1) {
        m_target->setScale(m_endX, m_endY);
        return;
    }
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

}  // namespace engine
