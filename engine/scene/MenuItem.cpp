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

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) {
        return false;  // scaled to nothing: drawn nowhere, so touched nowhere
    }
    Vec2 local = toWorld.inverse().apply(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace engine
