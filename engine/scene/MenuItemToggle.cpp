/*
 * Keeps a list of items, of which only the selected one is a child and therefore drawn. The list
 * retains them all, so those not shown stay alive outside the tree. Presses are forwarded to the
 * item shown.
 */
#include "engine/scene/MenuItemToggle.h"

namespace engine {

MenuItemToggle::MenuItemToggle(Callback callback, const std::vector<MenuItem*>& items)
    : MenuItem(std::move(callback)) {
    for (MenuItem* item : items) {
        if (item) {
            m_items.emplace_back(item);
        }
    }
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle(std::move(callback), items);
    toggle->autorelease();
    if (!toggle->m_items.empty()) {
        // With the index still at its initial 0, setSelectedIndex(0) would see no change and
        // return without adding the child. An index past the end also makes getSelectedItem()
        // null, so nothing is removed first.
        toggle->m_selectedIndex = toggle->m_items.size();  // so that index 0 is put in place
        toggle->setSelectedIndex(0);
    }
    return toggle;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= m_items.size() || index == m_selectedIndex) {
        return;
    }
    if (MenuItem* shown = getSelectedItem()) {
        // No clean-up, so the item's actions, schedules and listeners are kept for when it is
        // shown again.
        removeChild(shown, false);
    }
    m_selectedIndex = index;
    MenuItem* item = m_items[index].get();
    const Size& size = item->getContentSize();
    // The toggle takes the size of the item shown, so its touch area changes with the state.
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
    addChild(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_selectedIndex < m_items.size() ? m_items[m_selectedIndex].get() : nullptr;
}

void MenuItemToggle::activate() {
    if (isEnabled() && !m_items.empty()) {
        // With three items, index 2 goes to (2 + 1) % 3 = 0.
        setSelectedIndex((m_selectedIndex + 1) % m_items.size());
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

}  // namespace engine
