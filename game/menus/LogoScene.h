#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The start screen, the first scene of every launch: it loads the stored settings
/// into the session (writing the defaults on a first run), the sprite sheet every later
/// screen draws from and the sound effects, then shows the start picture with a pulsing
/// prompt. The first touch anywhere leads to the mode choice.
class LogoScene : public engine::Layer {
public:
    /// Returns a new autoreleased engine scene holding a new start screen at z-order 0.
    static engine::Scene* createScene();
    /// Returns a new autoreleased start screen, or null.
    static LogoScene* create();

    /// Loads and builds the screen; false only when the layer cannot be made.
    bool init() override;

private:
    LogoScene() = default;
    void addPrompt(const engine::Size& visible);
    void leaveOnFirstTouch(engine::Node* background);
};
