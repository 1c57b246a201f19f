// poprush in a browser page: the same program as on the desktop, in the page's canvas.

#include <memory>

#include "desktop/GameRuntime.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "desktop/ProgramStart.h"
#include "desktop/WindowLoop.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Device.h"
#include "web/WebDevice.h"
#include "web/WebPage.h"

int main(int argc, char** argv) {
    Options options;
    InputScript script;
    int code = readCommandLine(argc, argv, options, script);
    if (code >= 0) {
        return code;
    }
    engine::SdlSession session(false);
    if (!session.isStarted()) {
        return 1;
    }
    configureStorage(options);
    WebPage::keepWrites();
    GameRuntime runtime(true);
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
    // The page runs the loop from here on: main's stack, which the loop lives on, stays.
    WindowLoop loop(options, script, *window);
    WebPage::run(loop, *window, options.pageSteps);
}
