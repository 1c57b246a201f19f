#include "web/WebPage.h"

#include <emscripten.h>

#include "desktop/WindowLoop.h"
#include "engine/storage/FileUtils.h"

namespace {

WindowLoop* g_loop = nullptr;
bool g_over = false;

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
}

// A page-stepped run keeps a main loop that does nothing, so that main's stack stays as it
// is for the page's calls.
void waitForThePage() {}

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

}  // extern "C"

void WebPage::keepWrites() {
    engine::FileUtils::getInstance()->setWriteHook(
        [](const std::string&) { EM_ASM(Module.storage.copy()); });
}

void WebPage::run(WindowLoop& loop, bool pageSteps) {
    g_loop = &loop;
    emscripten_set_main_loop(pageSteps ? waitForThePage : turn, 0, true);
    __builtin_unreachable();
}
