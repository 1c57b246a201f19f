#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows: a node the size of the design area,
/// positioned by its lower-left corner.
class Scene : public Node {
public:
    /// A new autoreleased empty scene, or null.
    static Scene* create();
    bool init() override;
};

}  // namespace engine
