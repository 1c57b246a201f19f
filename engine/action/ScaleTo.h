#pragma once

#include "engine/action/Action.h"

namespace engine {

/// Scales a node to a given scale on both axes.
class ScaleTo : public Action {
public:
    /// A new autoreleased action reaching scale `scale` after `duration` seconds.
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY)
        : Action(duration), m_endX(scaleX), m_endY(scaleY) {}

    float m_startX = 1, m_startY = 1;
    float m_endX, m_endY;
};

}  // namespace engine
