/*
 * Checks what a sprite hands to the renderer: the source rectangle in its texture, the quad it
 * covers and its tint. The fixture provides one separate picture and one sheet with three frames.
 * The tests make a sprite from either, pass it or its parent to drawNode and read the recorded
 * draws. Each drawNode replaces the earlier record, so a second call in the same test is judged on
 * its own.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

// Two opposite corners are enough to fix an upright rectangle, which is what these tests draw; a
// rotated quad would need all four.
void expectQuad(const Quad& quad, const Rect& expected, const char* what) {
    EXPECT_FLOAT_EQ(quad.bottomLeft.x, expected.getMinX()) << what;
    EXPECT_FLOAT_EQ(quad.bottomLeft.y, expected.getMinY()) << what;
    EXPECT_FLOAT_EQ(quad.topRight.x, expected.getMaxX()) << what;
    EXPECT_FLOAT_EQ(quad.topRight.y, expected.getMaxY()) << what;
}

class SpriteTest : public fakes::DrawingFixture {
protected:
    SpriteTest() {
        writeAsset("img/pic.png", "png");
        loader.addImage("pic.png", Size(40, 20));
        writeAsset("img/sheet.png", "png");
        loader.addImage("sheet.png", Size(128, 64));
        // a.png and b.png leave out offset and source size, so their frames count as untrimmed.
        // trim.png gives both: 10 x 12 pixels cut from an original of 20 x 18.
        writePlist(
            "img/sheet.plist",
            ValueMap{{"frames", ValueMap{{"a.png", ValueMap{{"frame", "{{0,0},{30,20}}"}}},
                                         {"b.png", ValueMap{{"frame", "{{32,0},{16,10}}"}}},
                                         {"trim.png", ValueMap{{"frame", "{{64,8},{10,12}}"},
                                                               {"offset", "{-3,2}"},
                                                               {"sourceSize", "{20,18}"}}}}},
                     {"metadata", ValueMap{{"format", 2}, {"textureFileName", "sheet.png"}}}});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/sheet.plist");
        // Drops whatever the setup logged, because tests below count lines from zero.
        logs.clear();
    }
};

TEST_F(SpriteTest, FileSpriteIsCentredOnItsPositionAndUntinted) {
    Sprite* sprite = Sprite::create("img/pic.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getSpriteFrameName(), "");
    sprite->setPosition(100, 200);
    renderer.drawNode(*sprite);
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& draw = renderer.draws()[0];
    EXPECT_EQ(draw.texture, sprite->getTexture());
    EXPECT_EQ(draw.source, Rect(0, 0, 40, 20));
    // The anchor is the middle, so half of 40 x 20 is taken off the position: 100 - 20 = 80 and
    // 200 - 10 = 190.
    expectQuad(draw.quad, Rect(80, 190, 40, 20), "centred");
    EXPECT_EQ(draw.tint, Color4B(255, 255, 255, 255)) << "white and 255: the fast path";
}

TEST_F(SpriteTest, DrawnThroughEveryAncestorsTransform) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    Sprite* sprite = Sprite::create("img/pic.png");
    sprite->setPosition(50, 50);
    sprite->setScale(0.5f);
    parent->addChild(sprite);
    // Draws from the parent down. The plain node has no picture of its own, so the single draw is
    // the child's.
    renderer.drawNode(*parent);
    ASSERT_EQ(renderer.draws().size(), 1u);
    // centre at 10 + 2 x 50 = 110, 20 + 2 x 50 = 120; drawn at scale 1
    expectQuad(renderer.draws()[0].quad, Rect(90, 110, 40, 20), "scaled twice");
}

TEST_F(SpriteTest, ColourAndOpacityTintThePixels) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    sprite->setColor(Color3B(120, 120, 120));
    sprite->setOpacity(200);
    renderer.drawNode(*sprite);
    ASSERT_EQ(renderer.draws().size(), 1u);
    // Red, green and blue come from the colour, alpha from the opacity.
    EXPECT_EQ(renderer.draws()[0].tint, Color4B(120, 120, 120, 200));
    sprite->setOpacity(0);
    renderer.drawNode(*sprite);
    EXPECT_TRUE(renderer.draws().empty()) << "fully transparent draws nothing";
}

TEST_F(SpriteTest, ChangingTheFrameChangesPictureSizeAndName) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    sprite->setSpriteFrame("b.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "b.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 10));
    renderer.drawNode(*sprite);
    ASSERT_EQ(renderer.draws().size(), 1u);
    // The source must move along with the name and size, or the sprite would show a.png's pixels
    // in b.png's dimensions.
    EXPECT_EQ(renderer.draws()[0].source, Rect(32, 0, 16, 10));

    sprite->setSpriteFrame("unknown.png");
    EXPECT_EQ(logs.countContaining("unknown.png"), 1);
    EXPECT_EQ(sprite->getSpriteFrameName(), "b.png") << "an unknown frame changes nothing";
    EXPECT_EQ(sprite->getContentSize(), Size(16, 10));

    // The overload taking a frame has to carry the name over just as the one taking a string does.
    sprite->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"));
    EXPECT_EQ(sprite->getSpriteFrameName(), "a.png");
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalSizeAndSitsAtItsOffset) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    // The content size is that of the untrimmed original and not the 10 x 12 that are drawn, so
    // anchoring and layout do not shift when a picture is trimmed.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 18));
    sprite->setAnchorPoint(Vec2(0, 0));
    renderer.drawNode(*sprite);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].source, Rect(64, 8, 10, 12));
    // With anchor and position at zero only the trimming moves the quad: x = (20 - 10) / 2 - 3 = 2
    // and y = (18 - 12) / 2 + 2 = 5.
    expectQuad(renderer.draws()[0].quad, Rect(2, 5, 10, 12), "trimmed");
}

TEST_F(SpriteTest, TextureAndTextureRectChooseThePixels) {
    // The frame serves only as a way to the sheet's 128 x 64 texture. The rectangle is free of any
    // frame, but stays inside: 10 + 30 = 40 and 20 + 40 = 60.
    Sprite* sprite = Sprite::createWithTexture(
        SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png")->getTexture(),
        Rect(10, 20, 30, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
    sprite->setTextureRect(Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 4));
    // Without a rectangle the sprite covers the full texture, even though the sprite it was taken
    // from shows just 8 x 4 of it.
    Sprite* whole = Sprite::createWithTexture(sprite->getTexture());
    EXPECT_EQ(whole->getContentSize(), Size(128, 64));
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLine) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        Sprite* (*make)();
    };
    const Case cases[] = {
        {"img/none.png", [] { return Sprite::create("img/none.png"); }},
        {"none.png", [] { return Sprite::createWithSpriteFrameName("none.png"); }},
    };
    for (const Case& c : cases) {
        logs.clear();
        Sprite* sprite = c.make();
        // A missing picture still yields a sprite, which callers can place and draw without
        // testing for null; it has no size and no texture and adds no draw.
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0)) << c.name;
        EXPECT_EQ(sprite->getTexture(), nullptr) << c.name;
        renderer.drawNode(*sprite);
        EXPECT_TRUE(renderer.draws().empty()) << c.name;
        ASSERT_EQ(logs.lines().size(), 1u) << c.name;
        EXPECT_NE(logs.lines()[0].find(c.name), std::string::npos) << logs.lines()[0];
    }
}

}  // namespace
