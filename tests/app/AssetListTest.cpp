// Every asset the screens load, under the exact name they load it by, must ship
// in assets/ and load through the engine. Each test stops at the first missing
// name and says which one it is.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "engine/storage/FileUtils.h"
#include "harness/Harness.h"

namespace {

using engine::FileUtils;
using engine::ValueMap;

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

const char* const kBurstDescriptions[] = {"effect/stars.plist", "effect/dk.plist"};

TEST(AssetListTest, EveryNamedFileIsFound) {
    harness::Harness h;
    for (const char* name : kFiles) {
        ASSERT_TRUE(FileUtils::getInstance()->isFileExist(name)) << "missing asset file " << name;
    }
}

TEST(AssetListTest, BurstDescriptionsAreFiniteAndTheirTextureShips) {
    harness::Harness h;
    for (const char* name : kBurstDescriptions) {
        ValueMap burst = FileUtils::getInstance()->getValueMapFromFile(name);
        ASSERT_FALSE(burst.empty()) << name << " is not a property list";
        // a burst per popped tile must end by itself: -1 would emit forever
        EXPECT_GT(burst["duration"].asDouble(), 0.0) << name;
        EXPECT_GT(burst["maxParticles"].asInt(), 0) << name;
        EXPECT_GT(burst["particleLifespan"].asDouble(), 0.0) << name;
        EXPECT_EQ(burst["emitterType"].asInt(), 0) << name << " should be a gravity emitter";
        const std::string texture = "effect/" + burst["textureFileName"].asString();
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(texture)) << name << " names " << texture;
    }
}

}  // namespace
