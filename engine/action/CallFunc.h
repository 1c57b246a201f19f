#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace engine {

/// Calls a function once, instantly; a sequence calls it when it is reached.
class CallFunc : public Action {
public:
    /// A new autoreleased action calling `function` with no argument.
    static CallFunc* create(std::function<void()> function);
    /// A new autoreleased action calling `function` with the action's node.
    static CallFunc* create(std::function<void(Node*)> function);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void(Node*)> function)
        : Action(0), m_function(std::move(function)) {}

    std::function<void(Node*)> m_function;
    bool m_called = false;
};

}  // namespace engine
