// The app's own sheet, digit fonts and TrueType font through the real loaders:
// the sizes the game's layout relies on come out exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/backend/PictureFiles.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

using namespace engine;

namespace {

class ShippedPicturesTest : public ::testing::Test {
protected:
    // The body runs before logs and h are destroyed, so both caches go while the harness still
    // stands.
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
    EXPECT_EQ(tile->getTexture()->getContentSize(), Size(1024, 1704));
    EXPECT_EQ(Sprite::create("img/background.jpg")->getContentSize(), Size(480, 800));
    EXPECT_EQ(Sprite::create("effect/lizi_1.png")->getContentSize(), Size(128, 128));
    // The message is evaluated only when the check fails, which is when there is a first line to
    // index.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
}

struct DigitFont {
    const char* file;
    int width;
    int height;
};
const DigitFont kDigitFonts[] = {{"fonts/number_font01.png", 25, 30},
                                 {"fonts/number_font02.png", 20, 24},
                                 {"fonts/number_font03.png", 55, 59},
                                 {"fonts/digital.png", 33, 50}};

/// How wide the ink of the glyph in cell `cell` of `strip` is: the columns holding a pixel
/// above 60 % alpha.
int inkWidth(const backendtest::Picture& strip, const DigitFont& font, int cell) {
    // Starting from an impossible range lets a glyph without ink leave last below first and give
    // 0. Ink in columns 3 to 21 gives 21 - 3 + 1 = 19.
    int first = font.width, last = -1;
    for (int x = 0; x < font.width; ++x) {
        for (int y = 0; y < font.height; ++y) {
            // Cells are read from one row at the top: with 25 pixel cells, cell 2 begins at column
            // 50. at() does not check bounds, so the strip must be loaded and must reach past the
            // cell asked for.
            if (strip.at(cell * font.width + x, y).a > 153) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

TEST_F(ShippedPicturesTest, DigitFontsHoldTenCellsOfTheirSize) {
    for (const DigitFont& font : kDigitFonts) {
        LabelAtlas* label =
            LabelAtlas::create("0123456789", font.file, font.width, font.height, '0');
        ASSERT_NE(label->getTexture(), nullptr) << font.file;
        EXPECT_EQ(label->getContentSize(), Size(10.0f * font.width, font.height)) << font.file;
        const Size& strip = label->getTexture()->getContentSize();
        // Both divisions drop partial cells before columns and rows are multiplied: with 25 x 30
        // cells, a 250 x 30 strip holds 10 x 1, while one 249 pixels wide would hold only 9.
        EXPECT_GE(static_cast<int>(strip.width) / font.width *
                      (static_cast<int>(strip.height) / font.height),
                  10)
            << font.file << " is " << strip.width << " x " << strip.height;
    }
}

// Digits that fill their cells stand close together and read as one number ("1" alone
// may stay narrow).
TEST_F(ShippedPicturesTest, DigitGlyphsFillTheirCellsWidth) {
    for (const DigitFont& font : kDigitFonts) {
        backendtest::Picture strip(std::string(POPRUSH_ASSETS_DIR) + "/" + font.file);
        ASSERT_TRUE(strip.isLoaded()) << font.file;
        std::vector<int> widths;
        for (int digit : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
            widths.push_back(inkWidth(strip, font, digit));
        }
        // Nine widths were collected, so index 4 is the median, with four on either side; one or
        // two narrow digits cannot fail a font.
        std::nth_element(widths.begin(), widths.begin() + 4, widths.end());
        // At least 80 % of the cell, in whole numbers to avoid rounding: a 25 pixel cell needs a
        // median of 20, a 33 pixel cell 27, since 26 * 5 = 130 is below 132.
        EXPECT_GE(widths[4] * 5, font.width * 4)
            << font.file << ": the median digit is " << widths[4] << " of " << font.width;
    }
}

TEST_F(ShippedPicturesTest, TrueTypeLabelIsAsLargeAsItsText) {
    Label* label = Label::createWithTTF("3/20", "fonts/Marker Felt.ttf", 25);
    // A copy, so that it keeps the first text's size when setString changes the label.
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    label->setString("30/30 30/30");
    EXPECT_GT(label->getContentSize().width, small.width);
    EXPECT_EQ(label->getContentSize().height, small.height) << "one line of the same font";
}

}  // namespace
