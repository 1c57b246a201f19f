// poprush: the game on the desktop, in a window or headless.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/DataFolderLock.h"
#include "desktop/FrameDriver.h"
#include "desktop/GameRuntime.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "desktop/ProgramStart.h"
#include "desktop/WindowIcon.h"
#include "desktop/WindowLoop.h"
#include "desktop/balance/BalanceRun.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/storage/FileUtils.h"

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

/// Takes the data folder for this program alone before anything in it is read or written;
/// returns the exit code to stop with, or -1 to go on. A folder that cannot be locked (a
/// file system without locks) still plays, as it did before there was a lock.
int lockDataFolder(DataFolderLock& lock) {
    const std::string dir = engine::FileUtils::getInstance()->locateWritablePath();
    std::string reason;
    switch (lock.acquire(dir, reason)) {
        case DataFolderLock::Outcome::Held:
            return -1;
        case DataFolderLock::Outcome::HeldByAnother:
            std::fprintf(stderr,
                         "poprush: the game is already running with the data folder \"%s\"; "
                         "close it first, or give this one another folder with --data-dir\n",
                         dir.c_str());
            return 1;
        case DataFolderLock::Outcome::NotAvailable:
            break;
    }
    engine::log(
        "poprush: the data folder \"%s\" is not locked (%s); a second game on it "
        "could save over this one's progress",
        dir.c_str(), reason.c_str());
    return -1;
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
    window->setIcon(WindowIcon::png, WindowIcon::size);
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
    configureStorage(options);
    // Balance runs keep their records in folders of their own.
    if (options.balance) {
        return runBalance(options);
    }
    DataFolderLock lock;
    code = lockDataFolder(lock);
    if (code >= 0) {
        return code;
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
    // A run without drawing is a run without sound too: no device, no mixing thread.
    GameRuntime runtime(!options.noDraw);
    engine::View* view = Director::getInstance()->getView();
    return headless ? runHeadless(options, script, *view) : runWindow(options, script, *view);
}
