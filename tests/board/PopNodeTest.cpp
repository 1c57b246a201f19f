/*
 * Checks a board tile on its own: the picture chosen from its colour and art variant, its starting
 * values and size, what hiding leaves alone, and how rebirth animates. Tests that only read state
 * right after a call hold the tile in a RefPtr without a scene. The rebirth test needs a running
 * scene, because the picture's fade and growth advance only as the harness steps frames.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/PopNode.h"
#include "tests/board/BoardFixture.h"

namespace {

class PopNodeTest : public BoardFixture {
protected:
    // A tile in the running scene, so its actions run as frames are stepped.
    PopNode* tileInScene(int iconNo) {
        // The raw pointer handed back stays usable because the tile is a child of the scene the
        // harness runs.
        engine::Scene* scene = engine::Scene::create();
        PopNode* tile = PopNode::create(iconNo, 2);
        scene->addChild(tile);
        m_harness.run(scene);
        return tile;
    }
};

TEST_F(PopNodeTest, PicturesFollowTheColourAndColourOneTheArtVariant) {
    engine::RefPtr<PopNode> tile = PopNode::create(2, 3);
    const struct {
        int colour;
        // The tile has art variant 2, which shows only in colour 1's frame, "01-2.png"; the other
        // colours listed keep the suffix 1.
        const char* frame;
    } cases[] = {{1, "01-2.png"}, {2, "02-1.png"}, {5, "05-1.png"}, {7, "07-1.png"}};
    for (const auto& c : cases) {
        tile->reBorn(c.colour);
        EXPECT_EQ(tile->getType(), c.colour);
        EXPECT_EQ(tile->getSprite()->getSpriteFrameName(), c.frame) << "colour " << c.colour;
    }
    // A second variant proves that the suffix follows the icon number: 4 gives "01-4.png".
    engine::RefPtr<PopNode> variant4 = PopNode::create(4, 2);
    variant4->reBorn(1);
    EXPECT_EQ(variant4->getSprite()->getSpriteFrameName(), "01-4.png");
}

TEST_F(PopNodeTest, ANewTileHasItsColourAndItsPictureCentredInItsBox) {
    for (int colour = 1; colour <= 7; ++colour) {
        engine::RefPtr<PopNode> tile = PopNode::create(1, colour);
        EXPECT_EQ(tile->getType(), colour);
        EXPECT_EQ(tile->getIconNo(), 1);
        EXPECT_FALSE(tile->getisSelect());
        EXPECT_EQ(tile->getRow(), 0);
        EXPECT_EQ(tile->getCol(), 0);
        const engine::Size size = tile->getContentSize();
        // An empty picture would satisfy the upper limits and the centre check below, so a real
        // width is required first.
        ASSERT_GT(size.width, 0);
        EXPECT_LE(size.width, 68);
        EXPECT_LE(size.height, 68);
        EXPECT_EQ(tile->getSprite()->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    }
}

TEST_F(PopNodeTest, DestroyOnlyHidesTheTile) {
    engine::RefPtr<PopNode> tile = PopNode::create(3, 4);
    // These values differ from a new tile's 0, 0 and false, so a reset inside destroy() would
    // show.
    tile->setRow(5);
    tile->setCol(2);
    tile->setisSelect(true);
    const int colour = tile->getType();
    tile->destroy();
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(tile->getRow(), 5);
    EXPECT_EQ(tile->getCol(), 2);
    EXPECT_EQ(tile->getType(), colour);
    EXPECT_TRUE(tile->getisSelect());
}

TEST_F(PopNodeTest, RebirthShowsTheTileAndGrowsOnlyItsPictureIn) {
    PopNode* tile = tileInScene(1);
    tile->setPosition(136, 204);
    tile->setisSelect(true);
    tile->destroy();
    tile->reBorn(3);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_FALSE(tile->getisSelect());
    EXPECT_FLOAT_EQ(tile->getSprite()->getScale(), 0.1f);
    EXPECT_EQ(tile->getSprite()->getOpacity(), 0);
    // At 0.3 seconds the fade must be under way, neither 0 nor 255; by 0.6 seconds it must be
    // complete.
    m_harness.advance(0.3f);
    EXPECT_GT(tile->getSprite()->getOpacity(), 0);
    EXPECT_LT(tile->getSprite()->getOpacity(), 255);
    m_harness.advance(0.3f);
    EXPECT_FLOAT_EQ(tile->getSprite()->getScale(), 1.0f);
    EXPECT_EQ(tile->getSprite()->getOpacity(), 255);
    // The tile itself keeps scale 1, full opacity and its place, since only the child sprite is
    // animated.
    EXPECT_FLOAT_EQ(tile->getScale(), 1.0f);
    EXPECT_EQ(tile->getOpacity(), 255);
    EXPECT_EQ(tile->getPosition(), engine::Vec2(136, 204));

    // A visible, unmarked tile starts the grow-in again from the beginning.
    tile->reBorn(2);
    EXPECT_FLOAT_EQ(tile->getSprite()->getScale(), 0.1f);
    EXPECT_EQ(tile->getSprite()->getOpacity(), 0);
}

}  // namespace
