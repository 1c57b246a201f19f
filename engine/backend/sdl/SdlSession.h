#pragma once

#include <string>

namespace engine {

/// SDL's video and event systems for as long as it lives. Headless sessions
/// ask for SDL's offscreen video driver and its dummy audio driver, so they need
/// neither a display nor a sound card.
class SdlSession {
public:
    /// Starts SDL; logs a line when it cannot (see isStarted()).
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    /// Whether SDL started.
    bool isStarted() const { return m_started; }
    /// Whether windows can be seen: false for the offscreen and dummy drivers, which
    /// SDL also falls back to on its own when there is no display.
    bool hasDisplay() const;
    /// The SDL video driver in use, or "" when SDL did not start.
    std::string getVideoDriver() const;

private:
    bool m_started = false;
};

}  // namespace engine
