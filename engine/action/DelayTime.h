#pragma once

#include "engine/action/Action.h"

namespace engine {

/// Does nothing for a while; used inside sequences.
class DelayTime : public Action {
public:
    /// A new autoreleased wait of `duration` seconds.
    static DelayTime* create(float duration);

    void update(float) override {}

private:
    explicit DelayTime(float duration) : Action(duration) {}
};

}  // namespace engine
