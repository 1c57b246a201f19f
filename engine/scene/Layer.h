#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node the size of the design area, positioned by its lower-left corner
/// and scaled around its centre; screens and dialogs derive from it.
class Layer : public Node {
public:
    /// A new autoreleased empty layer, or null.
    static Layer* create();
    bool init() override;
};

}  // namespace engine
