#include "web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "desktop/ProgramStart.h"
#include "desktop/WindowLoop.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Device.h"
#include "engine/storage/FileUtils.h"
#include "web/ScreenLabel.h"
#include "web/WebDevice.h"

namespace {

WindowLoop* g_loop = nullptr;
engine::SdlWindow* g_window = nullptr;
bool g_over = false;
std::string g_screenLabel;

// The page labels its canvas with the screen in play, for screen readers; it hears of the
// label only when it changes.
void labelScreen() {
    std::string label = screenLabel();
    if (label != g_screenLabel) {
        g_screenLabel = std::move(label);
        EM_ASM({ Module.onScreenLabel(UTF8ToString($0)); }, g_screenLabel.c_str());
    }
}

void turn() {
    if (g_over) {
        return;
    }
    if (!g_loop->runTurn()) {
        g_over = true;
        emscripten_cancel_main_loop();
        EM_ASM(Module.onGameEnded());
    } else if (g_loop->ranFrame()) {
        EM_ASM(Module.noteFrame());
    }
    labelScreen();
}

// A page-stepped run keeps a main loop that does nothing, so that main's stack stays as it
// is for the page's calls.
void waitForThePage() {}

// SDL queues the page's hidden or shown state as a window event; a hidden page gets no
// animation frame to take it from the queue, so it is taken at once: the game goes to the
// background (the level pauses, the frame loop and the music stop) as the page goes out of
// sight, not when it comes back. SDL's own handler, registered before this one, runs first.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent*, void*) {
    if (!g_over) {
        g_loop->handleEvents();
    }
    return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE long poprush_run_frames(long count) {
    for (long i = 0; i < count; ++i) {
        turn();
    }
    return g_loop->getFrameCount();
}

EMSCRIPTEN_KEEPALIVE long poprush_frame_count() {
    return g_loop->getFrameCount();
}

EMSCRIPTEN_KEEPALIVE void poprush_resize(int width, int height) {
    if (width > 0 && height > 0) {
        g_window->setSize(width, height);
    }
}

EMSCRIPTEN_KEEPALIVE void poprush_hold_in_background(int held) {
    if (!g_over) {
        g_window->holdInBackground(held != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void poprush_back_key() {
    if (!g_over) {
        g_window->releaseBackKey();
    }
}

}  // extern "C"

int WebPage::holdDataFolder(const std::string&) {
    engine::FileUtils::getInstance()->setWriteHook(
        [](const std::string&) { EM_ASM(Module.storage.save()); });
    return -1;
}

int WebPage::run(ProgramStart& program) {
    const Options& options = program.getOptions();
    engine::View* view = engine::Director::getInstance()->getView();
    // The canvas starts with a phone's pixels; the page then gives it the screen's
    // (web/page.js).
    view->setFrameSize(options.canvasSize.width, options.canvasSize.height);
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(*view);
    if (!window) {
        return 1;
    }
    window->setTraceInput(options.traceInput);
    WebDevice device;
    engine::Device::getInstance()->setBackend(&device);
    WindowLoop loop(options, program.getScript(), program.getNavigation(), *window);
    g_loop = &loop;
    g_window = window.get();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    EM_ASM(Module.onGameStarted());
    emscripten_set_main_loop(options.pageSteps ? waitForThePage : turn, 0, true);
    __builtin_unreachable();
}
