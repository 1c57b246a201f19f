#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Touch;

/// Holds menu items and turns touches into presses. The menu's origin is its
/// position, by default the centre of the screen, and items are placed
/// around it.
///
/// A touch that begins on a visible, enabled item is claimed and swallowed;
/// the item shows pressed while the touch is on it and is activated when the
/// touch is released over it. Released anywhere else, nothing happens. Hit
/// tests use each item's current world transform, so an item that is still
/// scaling in responds where it is drawn.
class Menu : public Layer {
public:
    /// A new autoreleased menu of `items` (made children; nulls are left out).
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    /// A new autoreleased empty menu.
    static Menu* create() { return createWithArray({}); }
    /// A new autoreleased menu of the items given.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }

    /// Lays the items out left to right with `padding` between neighbours,
    /// the row centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    /// Lays the items out top to bottom with `padding` between neighbours,
    /// the column centred on the menu's origin.
    void alignItemsVerticallyWithPadding(float padding);

    /// Leaving the scene lets go of a touch in progress, which would never end here.
    void onExit() override;

private:
    Menu() = default;
    bool initWithArray(const std::vector<MenuItem*>& items);

    std::vector<MenuItem*> items() const;
    /// Lays the items out in a row (or a column) centred on the origin.
    void alignItems(float padding, bool inARow);
    /// The topmost visible, enabled item under `worldPoint`, or null.
    MenuItem* itemAt(const Vec2& worldPoint) const;
    /// True when this menu and every ancestor are visible.
    bool isShown() const;

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    RefPtr<MenuItem> m_trackedItem;  // the item the current touch began on
};

}  // namespace engine
