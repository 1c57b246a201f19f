/*
 * Drives several actions from one clock. The overall progress becomes seconds, which are scaled to
 * each part's own length, and a finished flag per part makes sure that a shorter one is ended once
 * and then left alone.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    std::vector<RefPtr<Action>> held = holdParts(actions);
    if (held.size() != actions.size()) {
        return nullptr;
    }
    float duration = 0;
    for (const RefPtr<Action>& action : held) {
        duration = std::max(duration, action->getDuration());
    }
    auto* spawn = new Spawn(std::move(held), duration);
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->startWithTarget(target);
        m_finished[i] = false;
    }
}

void Spawn::update(float t) {
    float now = t * getDuration();
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        float length = m_actions[i]->getDuration();
        // For parts of 1 s and 2 s, t = 0.25 is 0.5 s, giving them 0.5 and 0.25. A zero-length
        // part goes to the other branch, so there is no division by zero.
        if (t < 1 && now < length) {
            m_actions[i]->update(now / length);
        } else {
            m_actions[i]->update(1);
            m_actions[i]->stop();
            m_finished[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // Parts that ended in update have already been stopped there.
        if (!m_finished[i]) {
            m_actions[i]->stop();
            m_finished[i] = true;
        }
    }
}

}  // namespace engine
