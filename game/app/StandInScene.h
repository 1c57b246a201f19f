#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The first scene until the start screen exists: the game's background with
/// a board of mode 1, level 1 on it.
class StandInScene : public engine::Layer {
public:
    /// A new scene holding a new stand-in layer.
    static engine::Scene* createScene();
    /// A new autoreleased layer, or null.
    static StandInScene* create();

    bool init() override;
};
