/*
 * Switches a caption and a button's endless pulse together, the held pulse action doubling as the
 * record of whether the hint is on.
 */
#include "game/play/NoMovesHint.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Pictures.h"

namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalfSeconds = 0.35f;

}  // namespace

NoMovesHint::NoMovesHint(engine::Node* scene, const engine::Node* board, engine::Node* button)
    : m_caption(addPicture(scene, "no_moves.png", centreOnScreen(board))), m_button(button) {
    m_caption->setVisible(false);
}

void NoMovesHint::show(bool shown) {
    // The scene calls this every frame; without this return each frame of a dead board would start
    // another pulse.
    if (shown == isShown()) {
        return;
    }
    m_caption->setVisible(shown);
    if (shown) {
        m_pulse = m_button->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kPulseHalfSeconds, kPulseScale),
                                      engine::ScaleTo::create(kPulseHalfSeconds, 1.0f)})));
        return;
    }
    m_button->stopAction(m_pulse.get());
    // The pulse can be stopped anywhere between 1.0 and 1.2, so the button's size is put back.
    m_button->setScale(1.0f);
    m_pulse = nullptr;
}
