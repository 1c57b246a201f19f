#include "FrameDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"

namespace {

// From the start screen through the menus to a level, its 30 s of play and its result.
constexpr long kOneLevelFrames = 2400;

}  // namespace

FrameDriver::FrameDriver(const Options& options, const InputScript& script,
                         engine::SdlRenderer& renderer, bool headless)
    : m_options(options), m_script(script), m_renderer(renderer) {
    if (options.frames) {
        m_totalFrames = options.frames;
    } else if (!options.scriptPath.empty()) {
        m_totalFrames = script.getLastFrame() + 1;  // the last step's frame is drawn too
    } else if (headless) {
        m_totalFrames = kOneLevelFrames;
    }
    if (!options.recordPath.empty()) {
        m_record.open(options.recordPath);
        if (!m_record) {
            engine::log("poprush: cannot write the taps to \"%s\"", options.recordPath.c_str());
        }
    }
}

// A game that ended itself (the back key on the mode choice) closes the program.
bool FrameDriver::wantsFrame(long frame) const {
    if (engine::Director::getInstance()->hasEnded()) {
        return false;
    }
    return !m_totalFrames || frame < *m_totalFrames;
}

bool FrameDriver::isScreenshotFrame(long frame) const {
    if (m_options.screenshotDir.empty()) {
        return false;
    }
    long number = frame + 1;
    bool last = m_totalFrames && number == *m_totalFrames;
    return last || (m_options.every > 0 && number % m_options.every == 0);
}

void FrameDriver::beforeFrame(long frame) {
    m_script.play(frame);
    if (m_options.bot) {
        engine::Director* director = engine::Director::getInstance();
        if (std::optional<engine::Vec2> tap = m_bot.nextTap(director->getRunningScene(), frame)) {
            botTap(frame, *tap);
        }
    }
    if (isScreenshotFrame(frame)) {
        m_renderer.keepNextFrame();
    }
}

// Recorded taps are whole units, so that a browser's clicks, which land on whole pixels,
// replay them exactly; a comment says whether the tap went to a board or led on.
void FrameDriver::botTap(long frame, engine::Vec2 at) {
    engine::Director* director = engine::Director::getInstance();
    if (!m_options.recordPath.empty()) {
        at = engine::Vec2(std::round(at.x), std::round(at.y));
        bool board = Bot::findBoard(director->getRunningScene()) != nullptr;
        m_record << frame << " tap " << at.x << ' ' << at.y << (board ? "  # board" : "  # menu")
                 << '\n'
                 << std::flush;
    }
    engine::View* view = director->getView();
    view->designTouchBegan(0, at);
    view->designTouchEnded(0, at);
}

bool FrameDriver::afterFrame(long frame) {
    if (!m_options.recordPath.empty() && !m_record) {
        return false;
    }
    if (!isScreenshotFrame(frame)) {
        return true;
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame + 1);
    if (!m_renderer.savePng(m_options.screenshotDir + "/" + name)) {
        return false;
    }
    ++m_screenshots;
    return true;
}
