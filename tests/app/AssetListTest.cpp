// Every asset the screens load, under the exact name they load it by, must ship
// in assets/ and load through the engine. Each test stops at the first missing
// name and says which one it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/base/Color.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "tests/harness/Harness.h"

namespace {

using engine::AudioEngine;
using engine::FileUtils;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;

// Files the game opens by name (besides the sprite sheet's frames).
const char* const kFiles[] = {
    "img/all.plist",
    "img/all.png",
    "img/start.jpg",
    "img/background.jpg",
    "img/icon_pic_time.png",
    "img/icon_pic_bang.png",
    "effect/lizi_1.png",
    "effect/lizi_2.png",
    "effect/lizi_3.png",
    "effect/lizi_4.png",
    "effect/lizi_5.png",
    "effect/lizi_6.png",
    "effect/lizi_7.png",
    "effect/stars.plist",
    "effect/dk.plist",
    "fonts/number_font01.png",
    "fonts/number_font02.png",
    "fonts/number_font03.png",
    "fonts/digital.png",
    "fonts/Marker Felt.ttf",
    "music/elminate.mp3",
    "music/find_error.ogg",
    "music/selection_menu.ogg",
    "music/easy_mode.mp3",
    "music/normal_mode.mp3",
    "music/hard_mode.mp3",
    "music/music_word_0.mp3",
    "music/music_word_1.mp3",
    "music/music_word_2.mp3",
};

// Frames of "img/all.plist", by the screen that shows them.
const char* const kFrames[] = {
    // tiles: colour 1 in four variants, colours 2 to 7
    "01-1.png",
    "01-2.png",
    "01-3.png",
    "01-4.png",
    "02-1.png",
    "03-1.png",
    "04-1.png",
    "05-1.png",
    "06-1.png",
    "07-1.png",
    // board
    "error.png",
    "combo.png",
    "pop_word_0.png",
    "pop_word_1.png",
    "pop_word_2.png",
    "pop_word_3.png",
    "pop_word_4.png",
    // game scene HUD
    "game_limit_txt.png",
    "game_score_txt.png",
    "pause.png",
    "progress_bg.png",
    "progress_bar.png",
    // dialogs
    "normal_dialog.png",
    "again_btn.png",
    "return_btn.png",
    "resume_btn.png",
    "next_btn.png",
    "pause_dialog_title.png",
    "fail_dialog_title.png",
    "success_dialog_title.png",
    "game_btn_bang.png",
    "game_btn_time.png",
    "dialog_txt1.png",
    "dialog_txt2.png",
    "success_girl.png",
    "success_star_ok.png",
    "success_star_bg.png",
    "succcess_socre.png",
    "succcess_bast.png",
    // option dialog
    "setting_title.png",
    "setting_words_1.png",
    "setting_words_2.png",
    "setting_btn_open.png",
    "setting_btn_close.png",
    "setting_submit.png",
    // start screen
    "start_butn.png",
    // mode choice
    "choice_item_bg.png",
    "choice_item_girl1.png",
    "choice_item_girl2.png",
    "choice_item_girl3.png",
    "choice_item_txt1.png",
    "choice_item_txt2.png",
    "choice_item_txt3.png",
    "choice_item_num_txt.png",
    "choice_item_unlock.png",
    // level choice
    "exit.png",
    "setting.png",
    "level_pageView_title.png",
    "level_pageView_bg.png",
    "level_dot_bg.png",
    "level_dot_s.png",
    "level_page_lock_btn.png",
    "level_page_unlock_btn.png",
    "level_star_0.png",
    "level_star_1.png",
    "level_star_2.png",
    "level_star_3.png",
};

// The tile frames of kFrames, listed again so that their size can be held against a board cell. A
// new tile picture has to be entered in both lists.
const char* const kTiles[] = {"01-1.png", "01-2.png", "01-3.png", "01-4.png", "02-1.png",
                              "03-1.png", "04-1.png", "05-1.png", "06-1.png", "07-1.png"};

// Pictures whose size the layout relies on: full-screen backgrounds, burst
// textures cut at (0, 0, 128, 128), and digit strips of ten fixed cells.
struct SizedImage {
    const char* name;
    float width;
    float height;
};
// Widths of digit strips are written as ten cells times the cell width: {10 * 25, 30} is a picture
// of 250 by 30 whose digits are 25 wide each.
const SizedImage kSizedImages[] = {
    {"img/background.jpg", 480, 800},         {"img/start.jpg", 480, 800},
    {"effect/lizi_1.png", 128, 128},          {"effect/lizi_2.png", 128, 128},
    {"effect/lizi_3.png", 128, 128},          {"effect/lizi_4.png", 128, 128},
    {"effect/lizi_5.png", 128, 128},          {"effect/lizi_6.png", 128, 128},
    {"effect/lizi_7.png", 128, 128},          {"fonts/number_font01.png", 10 * 25, 30},
    {"fonts/number_font02.png", 10 * 20, 24}, {"fonts/number_font03.png", 10 * 55, 59},
    {"fonts/digital.png", 10 * 33, 50},
};

// Both descriptions must pass the same life-cycle test below, so an endless effect does not belong
// in this list.
const char* const kBurstDescriptions[] = {"effect/stars.plist", "effect/dk.plist"};

// Side of a square board cell. A tile may fill it exactly but not exceed it.
constexpr float kCell = 68;

// The harness loads images and fonts with the SDL loaders; sounds go to SDL_mixer
// (the dummy audio driver under the tests), so every asset takes its real path.
class AssetListTest : public ::testing::Test {
protected:
    // The engine singleton keeps using a member of this fixture, which is why the destructor has
    // to unset the backend again.
    AssetListTest() { AudioEngine::getInstance()->setBackend(&m_audio); }
    // This body runs before the members are destroyed, so the caches go while the harness still
    // exists and the backend is unset while m_audio is still there. Dropping both caches also
    // keeps one test from finding frames or textures that an earlier one loaded.
    ~AssetListTest() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AudioEngine::getInstance()->setBackend(nullptr);
    }

    // Declared before m_audio, so it is built first and destroyed last.
    harness::Harness m_harness;
    engine::SdlAudio m_audio;
};

// Checks presence only. Whether the files can also be decoded is left to the tests below, so a
// failure here points at a missing or misspelt file.
TEST_F(AssetListTest, EveryNamedFileIsFound) {
    for (const char* name : kFiles) {
        ASSERT_TRUE(FileUtils::getInstance()->isFileExist(name)) << "missing asset file " << name;
    }
}

TEST_F(AssetListTest, EveryNamedFrameIsInTheSpriteSheet) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Stopping here puts the blame on the sheet itself; otherwise the loop would report its first
    // frame as missing.
    ASSERT_GT(cache->addSpriteFramesWithFile("img/all.plist"), 0) << "img/all.plist did not load";
    for (const char* name : kFrames) {
        ASSERT_NE(cache->getSpriteFrameByName(name), nullptr) << "missing frame " << name;
    }
}

TEST_F(AssetListTest, TilesFitTheBoardCells) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The result is not checked here: if the sheet does not load, the first tile's null check
    // stops the test.
    cache->addSpriteFramesWithFile("img/all.plist");
    for (const char* name : kTiles) {
        SpriteFrame* frame = cache->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        // EXPECT lets the loop go on, so one run names every tile that is too large. The null
        // check above has to be an ASSERT because the frame is used right after it.
        EXPECT_LE(frame->getOriginalSize().width, kCell) << name;
        EXPECT_LE(frame->getOriginalSize().height, kCell) << name;
    }
}

TEST_F(AssetListTest, ImagesLoadWithTheSizesTheLayoutUses) {
    for (const SizedImage& image : kSizedImages) {
        Texture2D* texture = TextureCache::getInstance()->addImage(image.name);
        ASSERT_NE(texture, nullptr) << image.name << " did not load";
        // The sizes must match exactly, not just be large enough: a burst texture of 256 by 256
        // would load but fail here, as the layout cuts only its first 128 by 128 out.
        EXPECT_EQ(texture->getContentSize(), engine::Size(image.width, image.height)) << image.name;
    }
    // The two icons have no entry in kSizedImages, so it is only checked that they load.
    for (const char* name : {"img/icon_pic_time.png", "img/icon_pic_bang.png"}) {
        EXPECT_NE(TextureCache::getInstance()->addImage(name), nullptr) << name << " did not load";
    }
}

// Draws a real string instead of just looking for the file, because a font can be present and
// still fail to open.
TEST_F(AssetListTest, TrueTypeFontRendersTheModeProgress) {
    engine::TextureLoader* loader = engine::TextureLoader::getInstance();
    // The loader is used directly in this test, so a harness that installed none must fail here
    // and not at the call.
    ASSERT_NE(loader, nullptr);
    // renderText() gets the path that FileUtils resolves, not the short asset name used elsewhere
    // in this file.
    const std::string font = FileUtils::getInstance()->fullPathForFilename("fonts/Marker Felt.ttf");
    Texture2D* text = loader->renderText(font, 25, "12/40", engine::Color3B(255, 255, 255));
    ASSERT_NE(text, nullptr) << "fonts/Marker Felt.ttf did not load";
    EXPECT_GT(text->getContentSize().width, 0);
}

// Picks the sounds out of kFiles by their folder, so a sound added to that list is tested here
// without a second list to maintain.
TEST_F(AssetListTest, EverySoundPlays) {
    // Without an open audio device every sound would fail below, and the messages would wrongly
    // point at the files.
    ASSERT_TRUE(m_audio.isOpen());
    for (const char* name : kFiles) {
        const std::string file = name;
        // With a start position of 0, rfind() can match only at the very beginning, which makes
        // this a prefix test: "music/easy_mode.mp3" gives 0, "img/all.png" gives npos.
        if (file.rfind("music/", 0) == 0) {
            // An id of 0 counts as a sound that did not start.
            EXPECT_NE(AudioEngine::getInstance()->playEffect(file), 0u) << file << " did not play";
        }
    }
}

// Drives each burst by hand through its whole life: it has to emit, stop emitting and then lose
// its last particle, all without a scene to update it.
TEST_F(AssetListTest, BurstsLoadWithTheirTextureAndEndByThemselves) {
    for (const char* name : kBurstDescriptions) {
        engine::ParticleSystem* burst = engine::ParticleSystem::create(name);
        ASSERT_NE(burst, nullptr) << name << " did not load";
        EXPECT_NE(burst->getTexture(), nullptr) << name << ": its own texture did not load";
        // one burst per popped tile: it must stop by itself, not emit for ever
        ASSERT_GE(burst->getDuration(), 0) << name;
        // The highest count seen is kept because the count must be back at 0 after the loop, where
        // it could no longer show that anything was emitted.
        int most = 0;
        // 180 updates of 1/60 s make three simulated seconds. The burst's duration and the life of
        // its last particles have to fit into that time together.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            burst->update(1.0f / 60);
            most = std::max(most, burst->getParticleCount());
        }
        EXPECT_GT(most, 0) << name << " emitted nothing";
        // Both checks are needed: a system can have stopped emitting while particles it sent out
        // earlier are still alive.
        EXPECT_FALSE(burst->isActive()) << name;
        EXPECT_EQ(burst->getParticleCount(), 0) << name << " still has particles after 3 s";
    }
}

}  // namespace
