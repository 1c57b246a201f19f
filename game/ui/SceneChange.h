#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// How the game's screens become scenes and replace each other.

/// Returns a new autoreleased engine scene holding `layer` at z-order 0; the scene is
/// empty when `layer` is null.
engine::Scene* sceneHolding(engine::Node* layer);

/// Replaces the running scene by `scene` through the game's 1 s fade to black and back;
/// a null scene changes nothing.
void fadeToScene(engine::Scene* scene);
