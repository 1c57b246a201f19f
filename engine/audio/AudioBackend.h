#pragma once

#include <string>

namespace engine {

/// The sound device behind the audio engine; the desktop implements it with
/// SDL_mixer. Paths are absolute.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    /// Starts an effect; returns an id for it, 0 when it could not be played.
    virtual unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
};

}  // namespace engine
