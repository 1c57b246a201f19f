#pragma once

#include "engine/scene/Layer.h"

class Navigation;

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The level choice of the session's current mode: the paged level view over the
/// background, with the way back to the mode choice and the settings button in the
/// lower corners.
class LevelChoiceScene : public engine::Layer {
public:
    /// Returns a new autoreleased engine scene holding a new level choice at z-order 0 that
    /// moves on through `navigation` (which must outlive it).
    static engine::Scene* createScene(Navigation& navigation);
    /// Returns a new autoreleased level choice moving on through `navigation`, or null.
    static LevelChoiceScene* create(Navigation& navigation);

    /// Builds the screen; false only when the layer cannot be made.
    bool init() override;

    /// Leaves for the mode choice; the current mode stays.
    void ExitGameCallBack(engine::Ref* sender);
    /// Opens the option dialog over the screen.
    void OptionCallBack(engine::Ref* sender);

private:
    explicit LevelChoiceScene(Navigation& navigation) : m_navigation(&navigation) {}

    Navigation* m_navigation;
};
