#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/storage/FileUtils.h"
#include "tests/harness/LogCapture.h"

using namespace engine;

namespace {

const std::string kMusic = POPRUSH_ASSETS_DIR "/music/";

/// Restores SDL_AUDIODRIVER as it was (the tests run with the dummy driver).
class AudioDriverVariable {
public:
    explicit AudioDriverVariable(const char* value) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Tells a variable that was unset from one set to an empty string: the destructor unsets
        // it in the first case and writes the empty value back in the second.
        m_had = old != nullptr;
        // Copied before setenv() runs, because that call may invalidate the pointer from getenv().
        m_old = old ? old : "";
        setenv("SDL_AUDIODRIVER", value, 1);
    }
    ~AudioDriverVariable() {
        if (m_had) {
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool m_had;
    std::string m_old;
};

TEST(SdlAudioTest, EffectsPlayThroughTheMixer) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    for (const char* file : {"elminate.mp3", "find_error.ogg", "music_word_0.mp3"}) {
        unsigned int id = audio.playEffect(kMusic + file, false, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(id, 0u) << file;
        EXPECT_TRUE(audio.isEffectPlaying(id)) << file;
    }
}

// A burst of pops outnumbers the channels: each new effect still sounds, in the place of
// the one-shot effect that began first, and a looping effect keeps its channel.
TEST(SdlAudioTest, WhenEveryChannelSoundsTheOldestOneShotGivesWayAndLoopsGoOn) {
    harness::LogCapture log;
    SdlAudio audio;
    const std::string effect = kMusic + "elminate.mp3";
    const unsigned int loop = audio.playEffect(effect, true, 1, 0, 1);
    std::vector<unsigned int> ids;
    for (int n = 0; n < 40; ++n) {
        SDL_Delay(2);  // the mixer tells the oldest apart by milliseconds
        ids.push_back(audio.playEffect(effect, false, 1, 0, 1));
        ASSERT_NE(ids.back(), 0u) << "effect " << n;
        ASSERT_NE(ids.back(), loop) << "effect " << n;
    }
    // The first channel to take a second effect is the first effect's.
    auto first = ids.begin() + 1;
    while (first != ids.end() && std::find(ids.begin(), first, *first) == first) {
        ++first;
    }
    ASSERT_NE(first, ids.end()) << "no channel was taken twice";
    EXPECT_EQ(*first, ids.front());
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_EQ(log.countContaining("no free channel"), 0);
}

TEST(SdlAudioTest, EffectsOfTheAudioEngineReachTheMixer) {
    SdlAudio audio;
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setBackend(&audio);
    FileUtils::getInstance()->setSearchPaths({POPRUSH_ASSETS_DIR});
    engine->preloadEffect("music/elminate.mp3");
    unsigned int id = engine->playEffect("music/elminate.mp3");
    // The engine is a singleton and outlives `audio`, so its pointer to this local is taken back
    // before the test ends.
    engine->setBackend(nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio.isEffectPlaying(id));
}

TEST(SdlAudioTest, MissingEffectIsRefusedWithOneLine) {
    harness::LogCapture log;
    SdlAudio audio;
    EXPECT_EQ(audio.playEffect(kMusic + "missing.ogg", false, 1, 0, 1), 0u);
    EXPECT_EQ(log.countContaining("missing.ogg"), 1);
}

TEST(SdlAudioTest, MusicStopsPausesAndResumes) {
    SdlAudio audio;
    audio.playBackgroundMusic(kMusic + "selection_menu.ogg", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.stopBackgroundMusic();  // twice is harmless
}

TEST(SdlAudioTest, WithoutADeviceItFallsBackToTheDummyDriverAndSaysSoOnce) {
    AudioDriverVariable broken("no-such-sound-card");
    // Has to follow the line above: resetting a hint gives it the value the environment variable
    // has at that moment.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a headless session in this process may have set it
    harness::LogCapture log;
    SdlAudio audio;
    EXPECT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.getDriverName(), "dummy");
    EXPECT_EQ(log.countContaining("dummy"), 1);
    EXPECT_NE(audio.playEffect(kMusic + "elminate.mp3", false, 1, 0, 1), 0u);
}

}  // namespace
