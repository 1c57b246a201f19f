/*
 * Interpolates opacity linearly from the value read in startWithTarget, which must therefore run
 * before update.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    // Going from 255 to 0, t = 0.25 gives 191.25, stored as 191.
    float opacity = m_start + (static_cast<float>(m_end) - m_start) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
}

}  // namespace engine
