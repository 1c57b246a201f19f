#include "desktop/FrameDriver.h"

#include <cmath>
#include <cstdio>

#include "desktop/LevelPlay.h"
#include "desktop/bots/Policies.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Scene.h"
#include "game/board/LevelModel.h"

namespace {

// From the start screen through the menus to a level, its 30 s of play and its result.
constexpr long kOneLevelFrames = 2400;
// A run of one level ends with its result, long before this: 30 s of clock, refilled once
// by the time prop, is an hour's frames short of it.
constexpr long kLevelRunFrames = 60 * 60 * 60;

// The seed of a run: fixed for a run of one level, so its row names the seed that replays it.
std::time_t runSeed(const Options& options, bool levelRun) {
    std::time_t seed = options.seedTime.value_or(engine::wallClockSeconds());
    if (levelRun) {
        engine::fixWallClock(seed);
    }
    return seed;
}

}  // namespace

FrameDriver::FrameDriver(const Options& options, const InputScript& script, Navigation& navigation,
                         engine::SdlRenderer* renderer, bool headless)
    : m_options(options),
      m_script(script),
      m_navigation(navigation),
      m_renderer(renderer),
      m_headless(headless),
      m_seed(runSeed(options, isLevelRun())),
      m_bot(makePolicy(options.policy.value_or("greedy"), static_cast<std::uint64_t>(m_seed))) {
    if (options.frames) {
        m_totalFrames = options.frames;
    } else if (!options.scriptPath.empty()) {
        m_totalFrames = script.getLastFrame() + 1;  // the last step's frame is drawn too
    } else if (headless) {
        m_totalFrames = isLevelRun() ? kLevelRunFrames : kOneLevelFrames;
    }
    if (!options.recordPath.empty()) {
        m_record.reset(std::fopen(options.recordPath.c_str(), "w"));
        if (!m_record) {
            engine::log("poprush: cannot write the taps to \"%s\"", options.recordPath.c_str());
        }
    }
}

// A game that ended itself (the back key on the mode choice) closes the program.
bool FrameDriver::wantsFrame(long frame) const {
    if (engine::Director::getInstance()->hasEnded() || (m_headless && m_levelOver)) {
        return false;
    }
    return !m_totalFrames || frame < *m_totalFrames;
}

bool FrameDriver::isScreenshotFrame(long frame) const {
    if (m_options.screenshotDir.empty()) {
        return false;
    }
    long number = frame + 1;
    bool last = (m_totalFrames && number == *m_totalFrames) || (m_headless && m_levelOver);
    return last || (m_options.every > 0 && number % m_options.every == 0);
}

void FrameDriver::beforeFrame(long frame) {
    if (frame == 0 && isLevelRun()) {
        startLevelPlay(m_navigation, *m_options.mode, *m_options.level);
    }
    m_script.play(frame);
    if (m_options.bot) {
        const bool recording = !m_options.recordPath.empty();
        const LevelOnScreen* level = levelOnScreen();
        if (std::optional<engine::Vec2> tapped = m_bot.play(
                level, engine::Director::getInstance()->getRunningScene(), frame, recording)) {
            recordTap(frame, *tapped, level != nullptr);
        }
    }
    if (isScreenshotFrame(frame) && m_renderer) {
        m_renderer->keepNextFrame();
    }
}

// A comment says whether the tap went to a screen with a board or led on.
void FrameDriver::recordTap(long frame, engine::Vec2 at, bool onBoard) {
    if (m_options.recordPath.empty()) {
        return;
    }
    std::fprintf(m_record.get(), "%ld tap %g %g  # %s\n", frame, at.x, at.y,
                 onBoard ? "board" : "menu");
    std::fflush(m_record.get());
}

void FrameDriver::readLevelResult() {
    const LevelModel* level = liveLevel();
    if (!level || !level->outcome()) {
        return;
    }
    m_levelOver = true;
    if (m_options.bot) {
        m_row = PlayRow{{*m_options.mode, *m_options.level, m_bot.getPolicy().name(), m_seed},
                        level->target(),
                        level->colours(),
                        level->score(),
                        level->outcome()->stars,
                        level->outcome()->passed,
                        m_bot.getTally(),
                        level->deadSeconds()};
    }
}

bool FrameDriver::afterFrame(long frame) {
    if (frame == 0 && m_options.reportFirstFrame) {
        // Whatever the first scene is, its first frame has been presented by now.
        std::puts("poprush: first frame presented");
        std::fflush(stdout);
    }
    if (!m_options.recordPath.empty() && (!m_record || std::ferror(m_record.get()))) {
        return false;
    }
    if (isLevelRun() && !m_levelOver) {
        readLevelResult();
    }
    if (!isScreenshotFrame(frame) || !m_renderer) {
        return true;
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame + 1);
    if (!m_renderer->savePng(m_options.screenshotDir + "/" + name)) {
        return false;
    }
    ++m_screenshots;
    return true;
}

long FrameDriver::runFixedFrames() {
    engine::Director* director = engine::Director::getInstance();
    long frame = 0;
    for (; wantsFrame(frame); ++frame) {
        beforeFrame(frame);
        director->stepFrame(1.0f / 60);
        if (!afterFrame(frame)) {
            return -1;
        }
    }
    return frame;
}
