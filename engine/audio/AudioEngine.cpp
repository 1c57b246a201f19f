#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioBackend.h"
#include "engine/storage/FileUtils.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine engine;
    return &engine;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (m_backend) {
        m_backend->preloadEffect(FileUtils::getInstance()->fullPathForFilename(file));
    }
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    if (m_played.size() == kMaxRecorded) {
        m_played.erase(m_played.begin(), m_played.begin() + kMaxRecorded / 2);
    }
    m_played.push_back({file, loop, pitch, pan, gain});
    if (!m_backend) {
        return 0;
    }
    return m_backend->playEffect(FileUtils::getInstance()->fullPathForFilename(file), loop, pitch,
                                 pan, gain);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    m_musicPaused = false;
    if (m_backend) {
        m_backend->playBackgroundMusic(FileUtils::getInstance()->fullPathForFilename(file), loop);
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
