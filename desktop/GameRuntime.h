#pragma once

#include <memory>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "game/app/GameApplication.h"

/// The game on the desktop's backends for as long as it lives: SDL's image and font
/// loaders, the sound device unless the run is silent, and the application launched on
/// its start screen. SDL must be started first and stopped after.
class GameRuntime {
public:
    /// Installs the backends (with sound when `withSound`) and launches the game.
    explicit GameRuntime(bool withSound);
    /// Drops the scenes and their textures while the backends that made them are still
    /// installed, then the application and the backends.
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Returns the moves between the game's screens (owned by the application).
    Navigation& getNavigation() { return m_app->getNavigation(); }

private:
    engine::SdlTextureLoader m_loaders;
    std::unique_ptr<engine::SdlAudio> m_audio;
    std::unique_ptr<GameApplication> m_app;
};
