#include "engine/backend/sdl/SdlSession.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

SdlSession::SdlSession(bool headless) {
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // SDL would turn SIGINT and SIGTERM into a quit event that nothing headless reads,
        // so the run could not be stopped but by SIGKILL; saves are atomic either way.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    m_started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (!m_started) {
        log("sdl: cannot start: %s", SDL_GetError());
    }
}

SdlSession::~SdlSession() {
    if (m_started) {
        SDL_Quit();
    }
}

std::string SdlSession::getVideoDriver() const {
    const char* name = m_started ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

bool SdlSession::hasDisplay() const {
    std::string driver = getVideoDriver();
    return !driver.empty() && driver != "offscreen" && driver != "dummy";
}

}  // namespace engine
