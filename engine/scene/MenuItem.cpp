#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem(Callback callback) : m_callback(std::move(callback)) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // The callback may replace itself (or remove this item's menu): call a copy.
        Callback callback = m_callback;
        callback(this);
    }
}

}  // namespace engine
