/*
 * Shows one of two child nodes depending on whether the item is pressed. The plain pointers stay
 * valid as long as both remain children, since the item retains its children.
 */
#include "engine/scene/MenuItemImage.h"

namespace engine {

namespace {

// Both pictures share the item's lower-left corner, so a pressed picture of another size lines up
// there and not at the centre.
void placeInBox(Node* image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
}

}  // namespace

MenuItemImage::MenuItemImage(Node* normal, Node* pressed, Callback callback)
    : MenuItem(std::move(callback)), m_normal(normal), m_pressed(pressed) {
    setContentSize(normal->getContentSize());
    placeInBox(normal);
    addChild(normal);
    if (pressed) {
        placeInBox(pressed);
        addChild(pressed);
    }
    // Nodes start visible, so the pressed picture must be hidden once at the start.
    showPressed(false);
}

MenuItemImage* MenuItemImage::create(Node* normal, Node* pressed, Callback callback) {
    if (!normal) {
        return nullptr;
    }
    auto* item = new MenuItemImage(normal, pressed, std::move(callback));
    item->autorelease();
    return item;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showPressed(true);
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showPressed(false);
}

void MenuItemImage::showPressed(bool pressed) {
    if (m_pressed) {
        m_pressed->setVisible(pressed);
        m_normal->setVisible(!pressed);
    }
}

}  // namespace engine
