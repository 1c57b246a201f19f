// The app's own sheet, digit fonts and TrueType font through the real loaders:
// the sizes the game's layout relies on come out exactly.
#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

using namespace engine;

namespace {

class ShippedPicturesTest : public ::testing::Test {
protected:
    ~ShippedPicturesTest() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    harness::Harness h;
    harness::LogCapture logs;
};

TEST_F(ShippedPicturesTest, SheetFramesAndImagesHaveTheirSizes) {
    ASSERT_GT(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist"), 0);
    Sprite* tile = Sprite::createWithSpriteFrameName("01-1.png");
    EXPECT_EQ(tile->getContentSize(), Size(64, 64));
    EXPECT_EQ(tile->getTexture()->getContentSize(), Size(1024, 1640));
    EXPECT_EQ(Sprite::create("img/background.jpg")->getContentSize(), Size(480, 800));
    EXPECT_EQ(Sprite::create("effect/lizi_1.png")->getContentSize(), Size(128, 128));
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
}

TEST_F(ShippedPicturesTest, DigitFontsHoldTenCellsOfTheirSize) {
    const struct {
        const char* file;
        int width;
        int height;
    } fonts[] = {{"fonts/number_font01.png", 25, 30},
                 {"fonts/number_font02.png", 20, 24},
                 {"fonts/number_font03.png", 55, 59},
                 {"fonts/digital.png", 33, 50}};
    for (const auto& font : fonts) {
        LabelAtlas* label =
            LabelAtlas::create("0123456789", font.file, font.width, font.height, '0');
        ASSERT_NE(label->getTexture(), nullptr) << font.file;
        EXPECT_EQ(label->getContentSize(), Size(10.0f * font.width, font.height)) << font.file;
        const Size& strip = label->getTexture()->getContentSize();
        EXPECT_GE(static_cast<int>(strip.width) / font.width *
                      (static_cast<int>(strip.height) / font.height),
                  10)
            << font.file << " is " << strip.width << " x " << strip.height;
    }
}

TEST_F(ShippedPicturesTest, TrueTypeLabelIsAsLargeAsItsText) {
    Label* label = Label::createWithTTF("3/20", "fonts/Marker Felt.ttf", 25);
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    label->setString("30/30 30/30");
    EXPECT_GT(label->getContentSize().width, small.width);
    EXPECT_EQ(label->getContentSize().height, small.height) << "one line of the same font";
}

}  // namespace
