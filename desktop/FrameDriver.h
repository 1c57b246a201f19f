#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "desktop/PlayRow.h"
#include "desktop/bots/Bot.h"

class Navigation;

namespace engine {
class SdlRenderer;
}

/// What happens around each frame of a run: the level started by --mode and --level,
/// scripted input and the bot's taps (written down as a script when asked) before a frame,
/// screenshots and the level's result after it, and when the run is over.
class FrameDriver {
public:
    /// A driver for `options` and `script` (both kept by reference) drawing with
    /// `renderer` (not owned; null when nothing is drawn); `headless` runs stop by
    /// themselves. A run of one level starts it through `navigation` (kept by reference)
    /// and fixes the wall clock at its seed (--seed-time, or the clock now), which seeds the
    /// level's board and the bot.
    FrameDriver(const Options& options, const InputScript& script, Navigation& navigation,
                engine::SdlRenderer* renderer, bool headless);

    /// Whether a frame follows after `frame` frames have run: not after the last one, nor
    /// once the game has ended itself, nor after the result of a headless run of one level.
    bool wantsFrame(long frame) const;
    /// Input for the frame that follows `frame` frames.
    void beforeFrame(long frame);
    /// Reads the result of a run of one level and saves the screenshot due after frame
    /// number `frame` + 1; false when saving it, or writing down the bot's taps, failed.
    bool afterFrame(long frame);
    /// Steps frames of 1/60 s, each with its input and its screenshot, until the run is
    /// over; returns the number of frames, or -1 when a screenshot could not be saved.
    long runFixedFrames();

    /// How many screenshots were saved.
    long getScreenshotCount() const { return m_screenshots; }
    /// The play of a bot's run of one level, once its result has shown.
    const std::optional<PlayRow>& getPlayRow() const { return m_row; }

private:
    bool isScreenshotFrame(long frame) const;
    bool isLevelRun() const { return m_options.mode && m_options.level; }
    void readLevelResult();
    /// Writes down the bot's tap at `at` after `frame` frames, made on a screen with a
    /// board when `onBoard`, when the run records.
    void recordTap(long frame, engine::Vec2 at, bool onBoard);

    const Options& m_options;
    const InputScript& m_script;
    Navigation& m_navigation;
    engine::SdlRenderer* m_renderer;
    bool m_headless;
    std::optional<long> m_totalFrames;
    std::time_t m_seed;
    Bot m_bot;
    bool m_levelOver = false;
    std::optional<PlayRow> m_row;
    long m_screenshots = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_record{nullptr, std::fclose};
};
