#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;
// Channel tags: a one-shot effect may give way to a newer sound, a loop never does.
constexpr int kOneShotTag = 0;
constexpr int kLoopTag = 1;

// Samples per buffer. When told to stop, SDL's audio thread finishes the buffer under way
// and then waits two buffers' worth for the device to drain: with 1024 samples, up to 70 ms
// that every closing program waits. A real device keeps the buffer that plays without
// gaps; the silent dummy driver, which only sleeps a buffer's worth between mixes, gets a
// short one.
constexpr int kDeviceSamples = 1024;
constexpr int kSilentSamples = 256;

bool openMixer() {
    const char* driver = SDL_GetCurrentAudioDriver();
    bool silent = driver && std::strcmp(driver, "dummy") == 0;
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, silent ? kSilentSamples : kDeviceSamples) ==
           0;
}

}  // namespace

SdlAudio::SdlAudio() {
    m_open = openDevice();
    if (m_open) {
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        Mix_AllocateChannels(kChannels);
    }
}

SdlAudio::~SdlAudio() {
    if (!m_open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    for (auto& entry : m_effects) {
        Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer()) {
        return true;
    }
    // No sound card (or no sound server): the game still runs, silently.
    log("audio: no sound device (%s); playing silently through SDL's dummy driver", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer()) {
        return true;
    }
    log("audio: the dummy driver does not open either: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

std::string SdlAudio::getDriverName() const {
    const char* name = m_open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

Mix_Chunk* SdlAudio::effect(const std::string& path) {
    auto it = m_effects.find(path);
    if (it != m_effects.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logOnce("audio: cannot load effect \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_effects.emplace(path, chunk);
    return chunk;
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (m_open) {
        effect(path);
    }
}

unsigned int SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                  float gain) {
    Mix_Chunk* chunk = m_open ? effect(path) : nullptr;
    if (!chunk) {
        return 0;
    }
    (void)pitch;  // SDL_mixer cannot change pitch; the game only asks for 1.0
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel sounds: the sound asked for now is the one the player just caused,
        // so the one-shot effect that began longest ago gives way.
        const int oldest = Mix_GroupOldest(kOneShotTag);
        channel = oldest < 0 ? -1 : Mix_PlayChannel(oldest, chunk, loops);
    }
    if (channel < 0) {
        log("audio: no free channel for \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    Mix_GroupChannel(channel, loop ? kLoopTag : kOneShotTag);
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Centre (pan 0) is both sides at full strength, which also removes any old panning.
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return static_cast<unsigned int>(channel) + 1;
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (!m_open) {
        return;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logOnce("audio: cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    stopBackgroundMusic();
    m_music = music;
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        log("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() {
    if (!m_open) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

void SdlAudio::pauseBackgroundMusic() {
    if (m_open) {
        Mix_PauseMusic();
    }
}

void SdlAudio::resumeBackgroundMusic() {
    if (m_open) {
        Mix_ResumeMusic();
    }
}

bool SdlAudio::isEffectPlaying(unsigned int id) const {
    return m_open && id > 0 && id <= kChannels && Mix_Playing(static_cast<int>(id) - 1) != 0;
}

bool SdlAudio::isMusicPlaying() const {
    return m_open && Mix_PlayingMusic() != 0;
}

bool SdlAudio::isMusicPaused() const {
    return m_open && Mix_PausedMusic() != 0;
}

}  // namespace engine
