#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// Sound through SDL_mixer. Without a sound card it falls back to SDL's dummy
/// audio driver, so everything still plays (silently) and says so once in the log.
class SdlAudio : public AudioBackend {
public:
    /// Opens the audio device (the dummy one when no other opens).
    SdlAudio();
    /// Stops every sound and closes the device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Whether a device (real or dummy) is open.
    bool isOpen() const { return m_open; }
    /// The SDL audio driver in use ("pulseaudio", "dummy", ...), or "" when none is.
    std::string getDriverName() const;

    void preloadEffect(const std::string& path) override;
    /// Plays on a free channel, or in place of the oldest one-shot effect when every
    /// channel sounds; the id is the channel plus one.
    unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan,
                            float gain) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

    /// Whether the effect with `id` is still sounding.
    bool isEffectPlaying(unsigned int id) const;
    /// Whether music is playing (paused music counts as playing).
    bool isMusicPlaying() const;
    /// Whether music is paused.
    bool isMusicPaused() const;

private:
    bool openDevice();
    /// The effect at `path`, loaded on first use and owned here; null on failure.
    Mix_Chunk* effect(const std::string& path);

    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_effects;
    Mix_Music* m_music = nullptr;
};

}  // namespace engine
