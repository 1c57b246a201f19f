#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are float sums: 30 frames of 1/60 s must end a 0.5 s action.
const double kTimeEpsilon = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_elapsed = 0;
}

void Action::step(float dt) {
    m_elapsed += dt;
    update(isDone() ? 1.0f : static_cast<float>(std::min(1.0, m_elapsed / m_duration)));
}

std::vector<RefPtr<Action>> Action::holdParts(std::initializer_list<Action*> parts) {
    std::vector<RefPtr<Action>> held;
    for (Action* part : parts) {
        if (!part) {
            return {};
        }
        held.emplace_back(part);
    }
    return held;
}

bool Action::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

}  // namespace engine
