/*
 * Runs a function as an action of no length; both create() forms end in a function taking the
 * node.
 */
#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return create(std::function<void(Node*)>([function](Node*) { function(); }));
}

CallFunc* CallFunc::create(std::function<void(Node*)> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Lets the same action call its function again when it is restarted.
    m_called = false;
}

void CallFunc::update(float t) {
    if (t >= 1 && !m_called && m_function) {
        // Set before the call, so an update from inside the function cannot call it twice.
        m_called = true;
        m_function(m_target);
    }
}

}  // namespace engine
