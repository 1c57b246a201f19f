#pragma once

#include <optional>
#include <string>

#include "Bot.h"
#include "InputScript.h"
#include "Options.h"

namespace engine {
class SdlRenderer;
}

/// What happens around each frame of a run: scripted input and the bot's taps
/// before it, screenshots after it, and when the run is over.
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
    /// Saves the screenshot due after frame number `frame` + 1; false when saving failed.
    bool afterFrame(long frame);
    /// How many screenshots were saved.
    long getScreenshotCount() const { return m_screenshots; }

private:
    bool isScreenshotFrame(long frame) const;

    const Options& m_options;
    const InputScript& m_script;
    engine::SdlRenderer& m_renderer;
    std::optional<long> m_totalFrames;
    Bot m_bot;
    long m_screenshots = 0;
};
