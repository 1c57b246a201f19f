#include "desktop/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/FrameDriver.h"
#include "desktop/ProgramStart.h"
#include "desktop/WindowIcon.h"
#include "desktop/WindowLoop.h"
#include "engine/backend/sdl/SdlRenderer.h"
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

/// Runs frames of 1/60 s onto an offscreen picture, or onto none with --no-draw; returns
/// the exit code.
int runHeadless(ProgramStart& program) {
    const Options& options = program.getOptions();
    engine::View& view = *Director::getInstance()->getView();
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
    FrameDriver driver(options, program.getScript(), program.getNavigation(), renderer.get(), true);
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
int runWindow(ProgramStart& program) {
    const Options& options = program.getOptions();
    std::unique_ptr<engine::SdlWindow> window =
        engine::SdlWindow::open(*Director::getInstance()->getView());
    if (!window) {
        return 1;
    }
    window->setIcon(WindowIcon::png, WindowIcon::size);
    window->setTraceInput(options.traceInput);
    WindowLoop loop(options, program.getScript(), program.getNavigation(), *window);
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

// A folder that cannot be locked (a file system without locks) still plays, as it did
// before there was a lock.
int DesktopHost::holdDataFolder(const std::string& dir) {
    std::string reason;
    switch (m_lock.acquire(dir, reason)) {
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

bool DesktopHost::startsHeadless(const Options& options) const {
    if (!options.headless && !hasDisplayVariable()) {
        engine::log("poprush: no display, running headless");
        return true;
    }
    return options.headless;
}

int DesktopHost::run(ProgramStart& program) {
    return program.isHeadless() ? runHeadless(program) : runWindow(program);
}
