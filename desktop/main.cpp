// poprush: the game on the desktop, in a window or headless.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/FrameDriver.h"
#include "desktop/GameRuntime.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "desktop/ProgramStart.h"
#include "desktop/WindowLoop.h"
#include "desktop/balance/BalanceRun.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

using engine::Director;

namespace {

bool hasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

/// Whether the run goes without a display, as asked or for want of one.
bool runsHeadless(const Options& options) {
    if (!options.headless && !hasDisplayVariable()) {
        engine::log("poprush: no display, running headless");
        return true;
    }
    return options.headless;
}

/// Runs frames of 1/60 s onto an offscreen picture, or onto none with --no-draw; returns
/// the exit code.
int runHeadless(const Options& options, const InputScript& script, engine::View& view) {
    view.setFrameSize(options.canvasSize.width, options.canvasSize.height);
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (!options.noDraw) {
        renderer = engine::SdlRenderer::createOffscreen(options.canvasSize,
                                                        view.getDesignResolutionSize());
        if (!renderer) {
            return 1;
        }
    }
    Director* director = Director::getInstance();
    director->setRenderer(renderer.get());
    FrameDriver driver(options, script, renderer.get(), true);
    long frames = driver.runFixedFrames();
    director->setRenderer(nullptr);
    if (frames >= 0 && !options.screenshotDir.empty()) {
        std::printf("poprush: %ld frames, %ld screenshots in %s\n", frames,
                    driver.getScreenshotCount(), options.screenshotDir.c_str());
    }
    if (driver.getPlayRow()) {
        std::printf("%s\n%s\n", playCsvHeader().c_str(), toCsvLine(*driver.getPlayRow()).c_str());
    }
    return frames >= 0 ? 0 : 1;
}

/// Shows the last frame until the window is closed.
void holdLastFrame(engine::SdlWindow& window, long frames) {
    engine::log("poprush: holding the last frame (%ld frames run) until the window is closed",
                frames);
    while (window.pumpEvents()) {
        Director::getInstance()->drawScene();
        window.idle();
    }
}

/// Runs the window at the director's frame rate until it is closed (or the frames or the
/// script end); returns the exit code.
int runWindow(const Options& options, const InputScript& script, engine::View& view) {
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(view);
    if (!window) {
        return 1;
    }
    window->setTraceInput(options.traceInput);
    WindowLoop loop(options, script, *window);
    while (loop.runTurn()) {
        if (loop.ranFrame()) {
            window->waitForNextFrame();
        } else {
            window->idle();
        }
    }
    // A game that closed itself (the back key on the mode choice) holds nothing.
    if (loop.isOpen() && loop.isSaved() && options.hold && !Director::getInstance()->hasEnded()) {
        holdLastFrame(*window, loop.getFrameCount());
    }
    return loop.isSaved() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    InputScript script;
    int code = readCommandLine(argc, argv, options, script);
    if (code >= 0) {
        return code;
    }
    if (options.balance) {
        configureStorage(options);
        return runBalance(options);
    }
    bool headless = runsHeadless(options);
    engine::SdlSession session(headless);
    if (!session.isStarted()) {
        return 1;
    }
    if (!headless && !session.hasDisplay()) {
        engine::log("poprush: SDL found no display (driver \"%s\"), running headless",
                    session.getVideoDriver().c_str());
        headless = true;
    }
    configureStorage(options);
    // A run without drawing is a run without sound too: no device, no mixing thread.
    GameRuntime runtime(!options.noDraw);
    engine::View* view = Director::getInstance()->getView();
    return headless ? runHeadless(options, script, *view) : runWindow(options, script, *view);
}
