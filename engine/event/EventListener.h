#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// A set of handlers registered on a node; it hears events only while the node
/// is in the running scene and the listener is enabled.
class EventListener : public Ref {
public:
    /// The kind of events a listener hears, so dispatch picks its listeners without a
    /// cast per listener and event.
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// The node it is registered on (not retained), or null.
    Node* getNode() const { return m_node; }
    void setNode(Node* node) { m_node = node; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    Type m_type;
    bool m_enabled = true;
    Node* m_node = nullptr;
};

}  // namespace engine
