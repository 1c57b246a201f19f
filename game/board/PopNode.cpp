/*
 * Draws a tile as a sprite centred in a node of the sprite's size. The node outlives its pops:
 * destroy only hides it, and reBorn recolours and shows it again.
 */
#include "game/board/PopNode.h"

#include <string>

#include "engine/action/EaseBounceOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Sprite.h"

PopNode* PopNode::create(int iconNo, int type) {
    auto* node = new PopNode();
    return finishCreate(node, node->init(iconNo, type));
}

bool PopNode::init(int iconNo, int type) {
    if (!Node::init()) {
        return false;
    }
    m_iconNo = iconNo;
    // Colour and art variant are stored before the sprite is made, because frameName reads both.
    setType(static_cast<m_iconType>(type));
    m_sprite = engine::Sprite::createWithSpriteFrameName(frameName());
    const engine::Size size = m_sprite->getContentSize();
    setContentSize(size);
    m_sprite->setPosition(size.width / 2, size.height / 2);
    addChild(m_sprite);
    return true;
}

void PopNode::reBorn(int type) {
    setType(static_cast<m_iconType>(type));
    setVisible(true);
    m_sprite->setSpriteFrame(frameName());
    // Scale and opacity change on the sprite, leaving the node's position free for the board's
    // fall.
    m_sprite->setScale(0.1f);
    m_sprite->setOpacity(0);
    m_sprite->runAction(
        engine::Spawn::create({engine::EaseBounceOut::create(engine::ScaleTo::create(0.6f, 1.0f)),
                               engine::FadeIn::create(0.6f)}));
    setisSelect(false);
}

void PopNode::destroy() {
    setVisible(false);
}

// Colour 1 has four pictures, one per art variant; the other colours one each.
std::string PopNode::frameName() const {
    // Colour 1 in variant 3 gives "01-3.png"; colour 4 gives "04-1.png" whatever the variant.
    const int variant = m_type == ICON_1 ? m_iconNo : 1;
    return "0" + std::to_string(m_type) + "-" + std::to_string(variant) + ".png";
}
