#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/LazyInstance.h"

namespace engine {

class AudioBackend;

/// Sound effects and background music. Every effect played is also recorded,
/// so tests can check which sounds a scene made.
class AudioEngine {
public:
    /// One effect as it was asked for.
    struct PlayedEffect {
        std::string file;
        bool loop;
        float pitch;
        float pan;
        float gain;
    };

    /// The process-wide audio engine (main thread only).
    static AudioEngine* getInstance();
    /// Routes sound to `backend` (not owned); null plays nothing but still records.
    void setBackend(AudioBackend* backend) { m_backend = backend; }

    /// Loads an effect ahead of its first use; `file` is an asset name.
    void preloadEffect(const std::string& file);
    /// Plays an effect; returns the backend's id, 0 without a backend.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// Whether music is paused by `pauseBackgroundMusic`.
    bool isBackgroundMusicPaused() const { return m_musicPaused; }

    /// The effects played since the last `clearPlayedEffects`, in order; only the
    /// latest kMaxRecorded are kept, so a long session does not grow it for ever.
    const std::vector<PlayedEffect>& getPlayedEffects() const { return m_played; }
    void clearPlayedEffects() { m_played.clear(); }

private:
    static constexpr size_t kMaxRecorded = 1000;

    friend class LazyInstance<AudioEngine>;
    AudioEngine() = default;
    std::string pathFor(const std::string& file) const;

    AudioBackend* m_backend = nullptr;
    std::vector<PlayedEffect> m_played;
    bool m_musicPaused = false;
};

}  // namespace engine
