#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "Bot.h"
#include "InputScript.h"
#include "Options.h"

namespace engine {
class SdlRenderer;
}

/// What happens around each frame of a run: scripted input and the bot's taps (written
/// down as a script when asked) before it, screenshots after it, and when the run is over.
class FrameDriver {
public:
    /// A driver for `options` and `script` (both kept by reference) drawing with
    /// `renderer` (not owned); `headless` runs stop by themselves.
    FrameDriver(const Options& options, const InputScript& script, engine::SdlRenderer& renderer,
                bool headless);

    /// Whether a frame follows after `frame` frames have run: not after the last one, nor
    /// once the game has ended itself.
    bool wantsFrame(long frame) const;
    /// Input for the frame that follows `frame` frames.
    void beforeFrame(long frame);
    /// Saves the screenshot due after frame number `frame` + 1; false when saving it, or
    /// writing down the bot's taps, failed.
    bool afterFrame(long frame);
    /// How many screenshots were saved.
    long getScreenshotCount() const { return m_screenshots; }

private:
    bool isScreenshotFrame(long frame) const;
    /// Taps at `at` rounded to whole design units, written down when the run records.
    void botTap(long frame, engine::Vec2 at);

    const Options& m_options;
    const InputScript& m_script;
    engine::SdlRenderer& m_renderer;
    std::optional<long> m_totalFrames;
    Bot m_bot;
    long m_screenshots = 0;
    std::ofstream m_record;
};
