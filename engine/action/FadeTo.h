#pragma once

#include <cstdint>

#include "engine/action/Action.h"

namespace engine {

/// Changes a node's opacity from its current value to a target value;
/// fading in goes to 255, fading out to 0.
class FadeTo : public Action {
public:
    /// A new autoreleased action reaching `opacity` after `duration` seconds.
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : Action(duration), m_end(opacity) {}

private:
    uint8_t m_start = 255;
    uint8_t m_end;
};

}  // namespace engine
