#pragma once

namespace engine {
class Scene;
}

/// Replaces the running scene by `scene` through the game's 1 s fade to black and back;
/// a null scene changes nothing.
void fadeToScene(engine::Scene* scene);
