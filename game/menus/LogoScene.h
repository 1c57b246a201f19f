#pragma once

#include "engine/scene/Layer.h"

class Navigation;

namespace engine {
class Scene;
}

/// The start screen, the first scene of every launch: it loads the stored settings
/// into the session (writing the defaults on a first run), the sprite sheet every later
/// screen draws from and the sound effects, then shows the start picture with a pulsing
/// prompt. The first touch anywhere leads to the mode choice.
class LogoScene : public engine::Layer {
public:
    /// Returns a new autoreleased engine scene holding a new start screen at z-order 0 that
    /// moves on through `navigation` (which must outlive it).
    static engine::Scene* createScene(Navigation& navigation);
    /// Returns a new autoreleased start screen moving on through `navigation`, or null.
    static LogoScene* create(Navigation& navigation);

    /// Loads and builds the screen; false only when the layer cannot be made.
    bool init() override;

private:
    explicit LogoScene(Navigation& navigation) : m_navigation(&navigation) {}
    void addPrompt(const engine::Size& visible);
    void leaveOnFirstTouch(engine::Node* background);

    Navigation* m_navigation;
};
