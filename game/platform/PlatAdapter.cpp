#include "game/platform/PlatAdapter.h"

#include "engine/director/Director.h"

namespace {

void (*g_hostExitGame)() = nullptr;

}  // namespace

void PlatAdapter::exitGame() {
    if (g_hostExitGame) {
        g_hostExitGame();
        return;
    }
    // The desktop program plays the app's Java part.
    engine::Director::getInstance()->end();
}

void PlatAdapter::setExitGame(void (*exitGame)()) {
    g_hostExitGame = exitGame;
}
