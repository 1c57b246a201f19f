#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// Something a menu can press and activate. It calls its callback with
/// itself when activated while enabled. Anchored at its centre.
class MenuItem : public Node {
public:
    /// Called with the activated item as the sender.
    using Callback = std::function<void(Ref*)>;

    /// Calls the callback with this item, when enabled.
    virtual void activate();
    /// Shows the item pressed (the touch is on it) or not.
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    /// True while shown pressed.
    bool isSelected() const { return m_selected; }
    /// A disabled item takes no touches and calls nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// Replaces the callback (the item keeps a copy).
    void setCallback(Callback callback) { m_callback = std::move(callback); }

protected:
    explicit MenuItem(Callback callback);

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
