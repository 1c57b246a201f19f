/*
 * Resolves asset names to full paths and passes sound requests to a replaceable backend. The pause
 * flag and the record of effects are kept here, so both work without a backend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/base/LazyInstance.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

LazyInstance<AudioEngine> g_instance;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return g_instance.get();
}

// A missing file has been reported by FileUtils (once); the backend gets only paths it can
// open, so it does not report the same sound again at every play.
std::string AudioEngine::pathFor(const std::string& file) const {
    // The path is empty without a backend, so callers that test it first need no null check of
    // their own before using m_backend.
    return m_backend ? FileUtils::getInstance()->fullPathForFilename(file) : std::string();
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = pathFor(file);
    if (!path.empty()) {
        m_backend->preloadEffect(path);
    }
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    // At 1000 entries the oldest 500 are dropped together, so the remaining ones are shifted once
    // per 500 plays rather than at every play.
    if (m_played.size() == kMaxRecorded) {
        m_played.erase(m_played.begin(), m_played.begin() + kMaxRecorded / 2);
    }
    // Recorded before the path is looked up, so an effect with a missing file is listed too.
    m_played.push_back({file, loop, pitch, pan, gain});
    std::string path = pathFor(file);
    return path.empty() ? 0 : m_backend->playEffect(path, loop, pitch, pan, gain);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    m_musicPaused = false;
    std::string path = pathFor(file);
    if (!path.empty()) {
        m_backend->playBackgroundMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    m_musicPaused = false;
    if (m_backend) {
        m_backend->stopBackgroundMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    m_musicPaused = true;
    if (m_backend) {
        m_backend->pauseBackgroundMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    m_musicPaused = false;
    if (m_backend) {
        m_backend->resumeBackgroundMusic();
    }
}

}  // namespace engine
