/*
 * Checks how a View maps window pixels to design coordinates under EXACT_FIT. The window covers
 * the 480 x 800 design area whatever its shape, and y flips, since the window origin is top left
 * and the design origin bottom left.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/View.h"

using namespace engine;

namespace {

/// Views are autoreleased; without a director stepping frames the test drains the pool.
class ViewTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

TEST_F(ViewTest, ExactFitMapsTheWholeWindowOntoTheDesignArea) {
    struct Row {
        float width, height;
    };
    for (Row row : {Row{360, 600}, Row{720, 1280}, Row{1080, 2340}}) {
        View* view = View::createWithRect("test", Rect(0, 0, row.width, row.height));
        view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        EXPECT_EQ(view->windowToDesign(Vec2(0, 0)), Vec2(0, 800));
        Vec2 bottomRight = view->windowToDesign(Vec2(row.width - 1, row.height - 1));
        // The last pixel lies one pixel short of the edge, hence the tolerance: at width 360, x =
        // 359 maps to 478.67, which is 1.33 below 480.
        EXPECT_NEAR(bottomRight.x, 480, 480 / row.width + 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 800 / row.height + 1e-3);
        EXPECT_EQ(view->windowToDesign(Vec2(row.width / 2, row.height / 2)), Vec2(240, 400));
        EXPECT_EQ(view->getVisibleSize(), Size(480, 800));
    }
}

TEST_F(ViewTest, ResizedWindowKeepsTheMappingExact) {
    View* view = View::createWithRect("test", Rect(0, 0, 360, 600));
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
    // Resizing after the policy is set must renew the scale: 960 / 480 = 2 for x and 1 for y.
    view->setFrameSize(960, 800);
    EXPECT_EQ(view->windowToDesign(Vec2(480, 400)), Vec2(240, 400));
    EXPECT_EQ(view->windowToDesign(Vec2(960, 800)), Vec2(480, 0));
}

}  // namespace
