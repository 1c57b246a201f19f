/*
 * Checks the two kinds of text node, one cutting characters out of a picture of equal cells and
 * one showing text rendered from a font face. A test creates a label, reads its content size, then
 * passes it to the fixture's renderer and inspects the recorded draws. Both fixtures write their
 * asset files in the constructor, before a label looks for them. The log and the loader's list of
 * renders show what a size or a draw cannot: that a failure was reported once, or that no new
 * render took place.
 */
#include <gtest/gtest.h>

#include "engine/render/TextureLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

class LabelAtlasTest : public fakes::DrawingFixture {
protected:
    LabelAtlasTest() {
        // ten digits in two rows of five cells of 20 x 30
        writeAsset("fonts/digits.png", "png");
        // The image is registered under its bare file name, while the labels ask for it with its
        // folder.
        loader.addImage("digits.png", Size(100, 60));
    }
    LabelAtlas* label(const std::string& text) {
        // The last argument is the character in the first cell, so a cell number is the
        // character's distance from '0': '7' lies in cell 7.
        return LabelAtlas::create(text, "fonts/digits.png", 20, 30, '0');
    }
};

TEST_F(LabelAtlasTest, SizeIsExactlyOneCellPerCharacter) {
    // Width is the character count times 20, whether or not a character has a cell: "-1" is 2 x 20
    // = 40. The height stays 30 even for empty text.
    const struct {
        const char* text;
        float width;
    } cases[] = {{"", 0}, {"7", 20}, {"12", 40}, {"8000", 80}, {"-1", 40}};
    for (const auto& c : cases) {
        LabelAtlas* atlas = label(c.text);
        EXPECT_EQ(atlas->getContentSize(), Size(c.width, 30)) << '"' << c.text << '"';
        EXPECT_EQ(atlas->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    LabelAtlas* atlas = label("1");
    // New text must also renew the size, here from one cell to 3 x 20 = 60.
    atlas->setString("123");
    EXPECT_EQ(atlas->getContentSize(), Size(60, 30));
    EXPECT_EQ(atlas->getString(), "123");
}

TEST_F(LabelAtlasTest, EachCharacterIsDrawnFromItsCellInItsPlace) {
    LabelAtlas* atlas = label("72");
    // With the anchor at the lower-left corner, the position is the corner of the first cell. The
    // second character then starts at 100 + 20 = 120 and its top lies at 10 + 30 = 40.
    atlas->setAnchorPoint(Vec2(0, 0));
    atlas->setPosition(100, 10);
    atlas->setColor(Color3B(255, 255, 0));
    renderer.drawNode(*atlas);
    ASSERT_EQ(renderer.draws().size(), 2u);
    // With five cells to a row, 7 / 5 gives row 1 and leaves column 2, so the source starts at x 2
    // x 20 = 40 and y 1 x 30 = 30, counted down from the top.
    EXPECT_EQ(renderer.draws()[0].source, Rect(40, 30, 20, 30)) << "'7' is cell 7: row 1, column 2";
    EXPECT_EQ(renderer.draws()[1].source, Rect(40, 0, 20, 30)) << "'2' is cell 2";
    EXPECT_FLOAT_EQ(renderer.draws()[1].quad.bottomLeft.x, 120);
    EXPECT_FLOAT_EQ(renderer.draws()[1].quad.topRight.y, 40);
    EXPECT_EQ(renderer.draws()[0].tint, Color4B(255, 255, 0, 255));
}

TEST_F(LabelAtlasTest, CharactersWithoutACellTakeTheirPlaceAndDrawNothing) {
    // The literal is split because a hex escape takes in all hex digits that follow, so "\xff2"
    // would be one character. '/' comes just before '0', 'a' lies past the last cell, and 0xff is
    // negative where char is signed, so both ends of the range are tried.
    LabelAtlas* atlas = label(
        "1/a\xff"
        "2");
    EXPECT_EQ(atlas->getContentSize(), Size(100, 30));
    renderer.drawNode(*atlas);
    // Five places are measured but two quads are drawn, for '1' and '2'.
    ASSERT_EQ(renderer.draws().size(), 2u);
    EXPECT_EQ(renderer.draws()[0].source, Rect(20, 0, 20, 30));
    EXPECT_EQ(renderer.draws()[1].source, Rect(40, 0, 20, 30));
}

TEST_F(LabelAtlasTest, MissingMapKeepsTheSizeAndDrawsNothing) {
    // The size comes from the cell size passed in, 2 x 20 by 30, so it does not depend on the
    // picture being found.
    LabelAtlas* atlas = LabelAtlas::create("12", "fonts/none.png", 20, 30, '0');
    EXPECT_EQ(atlas->getContentSize(), Size(40, 30));
    EXPECT_EQ(logs.countContaining("fonts/none.png"), 1);
    renderer.drawNode(*atlas);
    EXPECT_TRUE(renderer.draws().empty());
}

class LabelTest : public fakes::DrawingFixture {
protected:
    LabelTest() {
        writeAsset("fonts/face.ttf", "ttf");
        writeAsset("fonts/other.ttf", "ttf");
        // This file exists like the other two, so a failure with it comes from the loader and not
        // from the file lookup.
        writeAsset("fonts/bad.ttf", "ttf");
    }
};

TEST_F(LabelTest, SizeIsExactlyTheRenderedText) {
    Label* label = Label::createWithTTF("3/20", "fonts/face.ttf", 25);
    EXPECT_EQ(label->getContentSize(), Size(40, 25));  // the fake renders 10 per character
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // One more character widens the label from 40 to 50, while the height stays at the font size.
    label->setString("12/30");
    EXPECT_EQ(label->getContentSize(), Size(50, 25));
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextFontOrSizeChange) {
    Label* label = Label::createWithTTF("go", "fonts/face.ttf", 25);
    // This call and the next three leave text, font and size as they were, so the render made at
    // creation must serve for all of them.
    label->setString("go");
    label->setColor(Color3B(10, 20, 30));
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setTTFConfig("fonts/face.ttf", 25);
    EXPECT_EQ(loader.renders().size(), 1u) << "same text, colour only";
    // From here each call changes one thing, text, then size, then font, which makes 1 + 3 = 4
    // renders. "stop" at size 30 ends as 4 x 10 by 30.
    label->setString("stop");
    label->setTTFConfig("fonts/face.ttf", 30);
    label->setTTFConfig("fonts/other.ttf", 30);
    EXPECT_EQ(loader.renders().size(), 4u);
    EXPECT_EQ(label->getContentSize(), Size(40, 30));
}

TEST_F(LabelTest, ColourTintsTheWhiteText) {
    Label* label = Label::createWithTTF("ab", "fonts/face.ttf", 20);
    label->setColor(Color3B(255, 128, 0));
    renderer.drawNode(*label);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].tint, Color4B(255, 128, 0, 255));
    EXPECT_EQ(renderer.draws()[0].source, Rect(0, 0, 20, 20));

    // White leaves the text colour unchanged when the two are combined, so the tint shows the text
    // colour alone, with the opacity of 51 as its alpha.
    label->setColor(Color3B::WHITE);
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->setOpacity(51);
    renderer.drawNode(*label);
    // Still one draw after a second drawNode, so the list holds the latest drawing and does not
    // add up.
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].tint, Color4B(0, 255, 0, 51));
}

TEST_F(LabelTest, UnusableFontGivesAnEmptyLabelAndOneLine) {
    struct Case {
        const char* why;
        const char* font;
        bool withLoader;
    };
    const Case cases[] = {
        {"missing font", "fonts/none.ttf", true},
        {"font the loader refuses", "fonts/bad.ttf", true},
        {"no loader", "fonts/face.ttf", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the single line expected below belongs to this case.
        logs.clear();
        TextureLoader::setInstance(c.withLoader ? &loader : nullptr);
        Label* label = Label::createWithTTF("text", c.font, 25);
        EXPECT_EQ(label->getContentSize(), Size(0, 0)) << c.why;
        renderer.drawNode(*label);
        EXPECT_TRUE(renderer.draws().empty()) << c.why;
        ASSERT_EQ(logs.lines().size(), 1u) << c.why;
        // Adding 6 skips "fonts/", so the line has to contain the file name but not necessarily
        // the folder.
        EXPECT_NE(logs.lines()[0].find(c.font + 6), std::string::npos) << logs.lines()[0];
    }
    // The last case leaves no loader set, so the fixture's own is put back.
    TextureLoader::setInstance(&loader);
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndRendersNothing) {
    Label* label = Label::createWithTTF("", "fonts/face.ttf", 25);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // Empty text is a normal state and not a failure: the loader is not asked and nothing is
    // logged.
    EXPECT_TRUE(loader.renders().empty());
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
