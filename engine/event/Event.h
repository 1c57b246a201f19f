#pragma once

namespace engine {

class Node;

/// What a listener is told besides the touch or key: the node whose listener
/// is being called.
class Event {
public:
    /// The node the receiving listener is registered on.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Node* m_currentTarget = nullptr;
};

}  // namespace engine
