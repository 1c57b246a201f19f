#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(Action* action) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // Carry the overshoot into the next round so the rhythm does not drift;
    // an instant inner action runs once per frame.
    while (m_inner->isDone() && m_inner->getDuration() > 0) {
        float overshoot = static_cast<float>(m_inner->getElapsed() - m_inner->getDuration());
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (overshoot <= 0) {
            break;
        }
        m_inner->step(overshoot);
    }
    if (m_inner->getDuration() <= 0) {
        m_inner->startWithTarget(m_target);
    }
}

}  // namespace engine
