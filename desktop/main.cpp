// poprush: the game on the desktop, in a window or headless.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "desktop/AssetsFolder.h"
#include "desktop/FrameDriver.h"
#include "desktop/GameRuntime.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "desktop/WindowLoop.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileUtils.h"

#ifdef __EMSCRIPTEN__
#include "web/WebPage.h"
#else
#include "desktop/balance/BalanceRun.h"
#endif

using engine::Director;

namespace {

#ifndef __EMSCRIPTEN__
bool hasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
#endif

/// Whether the run goes without a display, as asked or for want of one; a page in a browser
/// always has its canvas.
bool runsHeadless(const Options& options) {
#ifdef __EMSCRIPTEN__
    (void)options;
    return false;
#else
    if (!options.headless && !hasDisplayVariable()) {
        engine::log("poprush: no display, running headless");
        return true;
    }
    return options.headless;
#endif
}

/// Reads the command line and the script and finds the assets; returns the exit code to
/// stop with, or -1 to go on.
int readCommandLine(int argc, char** argv, Options& options, InputScript& script) {
    std::string error;
    if (!Options::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("poprush " POPRUSH_VERSION);
        return 0;
    }
    if (!options.scriptPath.empty() && !script.load(options.scriptPath, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    if (!options.screenshotDir.empty()) {
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "poprush: cannot make \"%s\": %s\n", options.screenshotDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    options.assetsDir =
        AssetsFolder::locate(options.assetsDir, AssetsFolder::programDirectory(), error);
    if (options.assetsDir.empty()) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    return -1;
}

void configureStorage(const Options& options) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options.assetsDir});
    if (!options.dataDir.empty()) {
        files->setWritablePath(options.dataDir);
    }
    if (options.seedTime) {
        engine::fixWallClock(*options.seedTime);
    }
#ifdef __EMSCRIPTEN__
    WebPage::keepWrites();
#endif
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

#ifndef __EMSCRIPTEN__
/// Shows the last frame until the window is closed.
void holdLastFrame(engine::SdlWindow& window, long frames) {
    engine::log("poprush: holding the last frame (%ld frames run) until the window is closed",
                frames);
    while (window.pumpEvents()) {
        Director::getInstance()->drawScene();
        window.idle();
    }
}
#endif

/// Runs the window at the director's frame rate until it is closed (or the frames or the
/// script end); returns the exit code. In a browser the page runs it and this does not
/// return.
int runWindow(const Options& options, const InputScript& script, engine::View& view) {
#ifdef __EMSCRIPTEN__
    // The canvas has a phone's pixels; web/shell.html scales it to the page.
    view.setFrameSize(options.canvasSize.width, options.canvasSize.height);
#endif
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(view);
    if (!window) {
        return 1;
    }
    window->setTraceInput(options.traceInput);
    WindowLoop loop(options, script, *window);
#ifdef __EMSCRIPTEN__
    WebPage::run(loop, options.pageSteps);
#else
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
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    InputScript script;
    int code = readCommandLine(argc, argv, options, script);
    if (code >= 0) {
        return code;
    }
#ifndef __EMSCRIPTEN__
    if (options.balance) {
        configureStorage(options);
        return runBalance(options);
    }
#endif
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
