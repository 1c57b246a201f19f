#pragma once

#include "engine/base/RefPtr.h"

namespace engine {
class Action;
class Node;
class Sprite;
}  // namespace engine

/// What the game scene shows while its level's board is dead: the caption "No moves! Use the
/// bomb" centred over the board, where it hides no number of the HUD, and the colour prop's
/// button pulsing, so that a player who finds nothing to tap sees the way out.
class NoMovesHint {
public:
    /// A hint, hidden, with its caption added to `scene` over the middle of `board` and its
    /// pulse for `button`; all three belong to the scene, which must outlive the hint.
    NoMovesHint(engine::Node* scene, const engine::Node* board, engine::Node* button);
    NoMovesHint(const NoMovesHint&) = delete;
    NoMovesHint& operator=(const NoMovesHint&) = delete;

    /// Shows the hint, or takes it away, as `shown` says; the same twice is once.
    void show(bool shown);
    /// Returns whether the hint is shown.
    bool isShown() const { return m_pulse.get() != nullptr; }

private:
    engine::Sprite* m_caption;
    engine::Node* m_button;
    // The button's pulse while the hint is shown.
    engine::RefPtr<engine::Action> m_pulse;
};
