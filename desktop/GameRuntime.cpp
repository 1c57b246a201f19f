/*
 * Installs the process-wide backends before the application launches, and on destruction takes the
 * game down before the backends it uses.
 */
#include "desktop/GameRuntime.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/TextureLoader.h"

GameRuntime::GameRuntime(bool withSound) {
    engine::TextureLoader::setInstance(&m_loaders);
    if (withSound) {
        m_audio = std::make_unique<engine::SdlAudio>();
        engine::AudioEngine::getInstance()->setBackend(m_audio.get());
    }
    m_app = std::make_unique<GameApplication>();
    m_app->initGLContextAttrs();
    m_app->applicationDidFinishLaunching();
}

GameRuntime::~GameRuntime() {
    engine::Director::getInstance()->reset();
    m_app.reset();
    // The audio engine and the texture loader slot point into this object's members, which are
    // destroyed after this body.
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::TextureLoader::setInstance(nullptr);
    engine::AutoreleasePool::getInstance()->clear();
}
