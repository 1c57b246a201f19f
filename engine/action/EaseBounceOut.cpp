/*
 * Warps the progress given to an inner action: update sends t through the bounce curve and
 * forwards the result, while the target goes to both this wrapper and the inner action.
 */
#include "engine/action/EaseBounceOut.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(Action* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseBounceOut(action);
    ease->autorelease();
    return ease;
}

float EaseBounceOut::bounceTime(float t) {
    // Four parabolic arcs of a ball dropped on the floor at t = 1 / 2.75.
    const float k = 7.5625f;
    if (t < 1 / 2.75f) {
        return k * t * t;
    }
    if (t < 2 / 2.75f) {
        // Centres this arc on its lowest point, 0.75: t = 0.5 becomes -0.0455 and yields about
        // 0.766.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    if (t >= 1) {
        return 1;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

void EaseBounceOut::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseBounceOut::update(float t) {
    m_inner->update(bounceTime(t));
}

}  // namespace engine
