#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The level choice of the session's current mode: the paged level view over the
/// background, with the way back to the mode choice and the settings button in the
/// lower corners.
class LevelChoiceScene : public engine::Layer {
public:
    /// Returns a new autoreleased engine scene holding a new level choice at z-order 0.
    static engine::Scene* createScene();
    /// Returns a new autoreleased level choice, or null.
    static LevelChoiceScene* create();

    /// Builds the screen; false only when the layer cannot be made.
    bool init() override;

    /// Leaves for the mode choice; the current mode stays.
    void ExitGameCallBack(engine::Ref* sender);
    /// Opens the option dialog over the screen.
    void OptionCallBack(engine::Ref* sender);

private:
    LevelChoiceScene() = default;
};
