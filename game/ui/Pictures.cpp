/*
 * Places sprites on a given point or in the middle of the visible area, and returns each one after
 * attaching it, so that callers can go on to change it.
 */
#include "game/ui/Pictures.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

engine::Sprite* addPicture(engine::Node* parent, const std::string& frame,
                           const engine::Vec2& position, int z) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    picture->setPosition(position);
    parent->addChild(picture, z);
    return picture;
}

engine::Sprite* addBackground(engine::Node* screen, const std::string& file, int z) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create(file);
    background->setPosition(visible.width / 2, visible.height / 2);
    screen->addChild(background, z);
    return background;
}

engine::Vec2 centreOnScreen(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // The half size is a point in the node's own space, (50, 20) for a 100 by 40 node; the
    // conversion then applies the node's and its parents' transforms.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}
