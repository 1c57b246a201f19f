/*
 * Checks which part of a picture a progress bar shows, by setting its midpoint, change rate and
 * percentage, drawing it and comparing both the quad on screen and the rectangle taken from the
 * texture. The two must shrink together, or the picture would be stretched and not cut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

// Compares edges with a small tolerance, because fractions of a percentage are not exact in
// floats.
void expectNear(const Rect& got, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(got.getMinX(), expected.getMinX(), 1e-3) << what;
    EXPECT_NEAR(got.getMinY(), expected.getMinY(), 1e-3) << what;
    EXPECT_NEAR(got.getMaxX(), expected.getMaxX(), 1e-3) << what;
    EXPECT_NEAR(got.getMaxY(), expected.getMaxY(), 1e-3) << what;
}

class ProgressTimerTest : public fakes::DrawingFixture {
protected:
    /// A timer over the 200 x 20 picture at (10, 30) of a larger texture, its
    /// lower-left corner at the origin.
    ProgressTimer* timer() {
        // The picture lies at an offset inside a larger texture, so a source rectangle that
        // ignored the offset would not match.
        Sprite* bar = Sprite::createWithTexture(Texture2D::create(Size(300, 100), nullptr),
                                                Rect(10, 30, 200, 20));
        ProgressTimer* t = ProgressTimer::create(bar);
        t->setAnchorPoint(Vec2(0, 0));
        return t;
    }
};

TEST_F(ProgressTimerTest, ShowsThePartOfThePictureThePercentageAsksFor) {
    struct Case {
        const char* what;
        // The point the bar grows from, as a fraction of its box with y up.
        Vec2 midpoint;
        // The share of each axis that follows the percentage: 1 scales with it, 0 keeps the full
        // length.
        Vec2 rate;
        float percentage;
        Rect quad;    // in the timer's box, y up
        Rect source;  // in the texture, y down
    };
    // At 50 with the midpoint at the right, 100 of 200 remain and start at x 100, so the source
    // starts at 10 + 100 = 110. At 25 from the bottom the height is 5; texture y runs down, so the
    // source skips the upper 15 and starts at 30 + 15 = 45. From the centre, 100 x 10 remain with
    // 50 and 5 cut from each side.
    const Case cases[] = {
        {"clock bar full", {0, 0.5f}, {1, 0}, 100, {0, 0, 200, 20}, {10, 30, 200, 20}},
        {"clock bar at 30", {0, 0.5f}, {1, 0}, 30, {0, 0, 60, 20}, {10, 30, 60, 20}},
        {"shrinks to the right", {1, 0.5f}, {1, 0}, 50, {100, 0, 100, 20}, {110, 30, 100, 20}},
        {"grows from the bottom", {0.5f, 0}, {0, 1}, 25, {0, 0, 200, 5}, {10, 45, 200, 5}},
        {"grows from the top", {0.5f, 1}, {0, 1}, 25, {0, 15, 200, 5}, {10, 30, 200, 5}},
        {"grows from the centre", {0.5f, 0.5f}, {1, 1}, 50, {50, 5, 100, 10}, {60, 35, 100, 10}},
    };
    for (const Case& c : cases) {
        ProgressTimer* t = timer();
        t->setType(ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percentage);
        renderer.drawNode(*t);
        ASSERT_EQ(renderer.draws().size(), 1u) << c.what;
        const auto& draw = renderer.draws()[0];
        expectNear(draw.source, c.source, std::string(c.what) + ", source");
        Rect drawn(draw.quad.bottomLeft.x, draw.quad.bottomLeft.y,
                   draw.quad.topRight.x - draw.quad.bottomLeft.x,
                   draw.quad.topRight.y - draw.quad.bottomLeft.y);
        expectNear(drawn, c.quad, std::string(c.what) + ", quad");
    }
}

TEST_F(ProgressTimerTest, PercentageStaysWithinZeroToHundred) {
    ProgressTimer* t = timer();
    EXPECT_EQ(t->getContentSize(), Size(200, 20));
    // NaN is listed because comparisons with it are false, so it can slip through a plain clamp.
    // It has to end as 0.
    const struct {
        float set;
        float got;
    } cases[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        t->setPercentage(c.set);
        EXPECT_EQ(t->getPercentage(), c.got) << "set " << c.set;
    }
    t->setMidpoint(Vec2(0, 0.5f));
    t->setBarChangeRate(Vec2(1, 0));
    // At 0 the bar has no width left, and it must leave out the quad altogether.
    t->setPercentage(0);
    renderer.drawNode(*t);
    EXPECT_TRUE(renderer.draws().empty()) << "an empty bar draws nothing";
}

TEST_F(ProgressTimerTest, DrawsWithTheSpritesTint) {
    ProgressTimer* t = timer();
    // The colour is set on the sprite inside the timer, not on the timer, and must still reach the
    // draw.
    t->getSprite()->setColor(Color3B(255, 0, 0));
    t->setPercentage(100);
    renderer.drawNode(*t);
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].tint, Color4B(255, 0, 0, 255));
}

}  // namespace
