#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

/// A button of two pictures: the normal one, and the pressed one shown while
/// a touch is on the button. Its content size is the normal picture's.
class MenuItemImage : public MenuItem {
public:
    /// A new autoreleased item showing `normal` (a sprite or any node, made a
    /// child) and, while pressed, `pressed` (may be null: the normal picture
    /// stays); null when `normal` is null.
    static MenuItemImage* create(Node* normal, Node* pressed, Callback callback = nullptr);

    void selected() override;
    void unselected() override;
    /// The pictures, children of the item (pressed may be null).
    Node* getNormalImage() const { return m_normal; }
    Node* getPressedImage() const { return m_pressed; }

private:
    MenuItemImage(Node* normal, Node* pressed, Callback callback);
    void showPressed(bool pressed);

    Node* m_normal;
    Node* m_pressed;
};

}  // namespace engine
