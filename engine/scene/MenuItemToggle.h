#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

/// A switch between sub-items (one per state) that shows the selected one.
/// Activating it first moves to the next state, wrapping round, and then
/// calls the callback, so the callback sees the new state.
class MenuItemToggle : public MenuItem {
public:
    /// A new autoreleased toggle over `items` (retained; nulls are left out),
    /// showing the first.
    static MenuItemToggle* createWithCallback(Callback callback,
                                              const std::vector<MenuItem*>& items);
    /// The same over the items given.
    template <typename... Items>
    static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, Items*... rest) {
        return createWithCallback(std::move(callback), std::vector<MenuItem*>{first, rest...});
    }

    /// Shows the sub-item at `index`; an index out of range changes nothing.
    void setSelectedIndex(size_t index);
    /// The index of the sub-item shown.
    size_t getSelectedIndex() const { return m_selectedIndex; }
    /// The sub-item shown (held by the toggle), or null when it has none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;

private:
    MenuItemToggle(Callback callback, const std::vector<MenuItem*>& items);

    std::vector<RefPtr<MenuItem>> m_items;
    size_t m_selectedIndex = 0;
};

}  // namespace engine
