/*
 * Makes a menu button by loading one picture into two sprites, greying the second and handing both
 * to the menu item; the two makers differ only in where the picture comes from.
 */
#include "game/ui/ImageButton.h"

#include <utility>

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

engine::MenuItemImage* greyWhenPressed(engine::Sprite* normal, engine::Sprite* pressed,
                                       engine::MenuItem::Callback handler) {
    pressed->setColor(engine::Color3B(120, 120, 120));
    return engine::MenuItemImage::create(normal, pressed, std::move(handler));
}

}  // namespace

engine::MenuItemImage* frameButton(const std::string& frame, engine::MenuItem::Callback handler) {
    // The picture is made twice because the tint belongs to the sprite: a shared one would look
    // grey unpressed too.
    return greyWhenPressed(engine::Sprite::createWithSpriteFrameName(frame),
                           engine::Sprite::createWithSpriteFrameName(frame), std::move(handler));
}

engine::MenuItemImage* fileButton(const std::string& file, engine::MenuItem::Callback handler) {
    return greyWhenPressed(engine::Sprite::create(file), engine::Sprite::create(file),
                           std::move(handler));
}
