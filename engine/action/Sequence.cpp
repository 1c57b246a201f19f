/*
 * Maps one overall progress value onto a chain of actions. Each update turns t into seconds,
 * finishes the parts whose time has passed and leaves the cursor on the one still running, so time
 * must not run backwards between starts.
 */
#include "engine/action/Sequence.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    std::vector<RefPtr<Action>> held = holdParts(actions);
    if (held.size() != actions.size()) {
        return nullptr;
    }
    float duration = 0;
    for (const RefPtr<Action>& action : held) {
        duration += action->getDuration();
    }
    auto* sequence = new Sequence(std::move(held), duration);
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_current = 0;
    m_currentStart = 0;
    m_currentStarted = false;
}

void Sequence::update(float t) {
    float now = t * getDuration();
    while (m_current < m_actions.size()) {
        Action* action = m_actions[m_current].get();
        if (!m_currentStarted) {
            // Started only when its turn comes, so it reads the node's state as the previous part
            // left it.
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        float length = action->getDuration();
        // With parts of 1 s and 2 s, t = 0.5 is 1.5 s: the first ends and the second gets 0.25.
        // Zero-length parts fail this test, which avoids dividing by zero.
        if (t < 1 && now < m_currentStart + length) {
            action->update((now - m_currentStart) / length);
            return;
        }
        // This one is over: leave it exactly at its end and go on to the next.
        action->update(1);
        action->stop();
        m_currentStart += length;
        m_currentStarted = false;
        ++m_current;
    }
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
}

}  // namespace engine
