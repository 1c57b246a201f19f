/*
 * Runs a windowed game turn by turn: events first, then at most one frame between the driver's
 * before and after steps. The open and saved flags only ever go from true to false, and either one
 * ends the run.
 */
#include "desktop/WindowLoop.h"

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/director/Director.h"

using engine::Director;

WindowLoop::WindowLoop(const Options& options, const InputScript& script, Navigation& navigation,
                       engine::SdlWindow& window)
    : m_window(window),
      m_driver(options, script, navigation, &window.getRenderer(), false),
      // Counted, scripted and page-stepped runs step game time by whole frames, as
      // headless ones do.
      m_fixedFrames(options.frames || !options.scriptPath.empty() || options.pageSteps) {
    Director::getInstance()->setRenderer(&window.getRenderer());
}

WindowLoop::~WindowLoop() {
    Director::getInstance()->setRenderer(nullptr);
}

void WindowLoop::handleEvents() {
    // The pump stands first so that events are handled even once the window has closed.
    m_open = m_window.pumpEvents() && m_open;
}

bool WindowLoop::runTurn() {
    m_ranFrame = false;
    if (!m_saved || !m_driver.wantsFrame(m_frame)) {
        return false;
    }
    handleEvents();
    if (!m_open) {
        return false;
    }
    Director* director = Director::getInstance();
    // A turn without animation leaves m_frame alone, so scripted frame numbers don't slip in the
    // background.
    if (!director->isAnimating()) {
        return true;
    }
    m_driver.beforeFrame(m_frame);
    if (m_fixedFrames) {
        director->stepFrame(1.0f / 60);
    } else {
        director->mainLoop();
    }
    m_saved = m_driver.afterFrame(m_frame);
    m_ranFrame = true;
    ++m_frame;
    return true;
}
