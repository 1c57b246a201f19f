/*
 * Checks that redrawing only what changed gives the same pixels as drawing every frame whole. Two
 * stages, one of each sort, are fed the same draws between beginFrame and endFrame, and their
 * targets are compared after each frame, so an error left behind by an earlier frame shows as
 * well. Draws the canvas can't take go to the fallback passed to endFrame, which is counted in a
 * test of its own. FrameDamage, which compares a frame's keys with the last frame's, is then
 * tested alone on hand-made keys and rectangles.
 */
#include "engine/softrender/RetainedFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/softrender/FrameDamage.h"
#include "engine/softrender/SoftwareCanvas.h"
#include "engine/softrender/SoftwarePicture.h"
#include "tests/engine/softrender/QuadOver.h"

using engine::Color4B;
using engine::DrawKey;
using engine::FrameDamage;
using engine::PixelQuad;
using engine::PixelRect;
using engine::PixelTarget;
using engine::RetainedFrame;
using engine::SoftwareCanvas;
using engine::SoftwarePicture;
using engine::StraightPixels;
using engine::Vec2;
using softrendertest::quadOver;

namespace {

// Large beside what the cases move: a target that has mostly changed is drawn whole, and the two
// stages would then no longer differ in how they draw.
constexpr int kSide = 200;
const Color4B kPlain(255, 255, 255, 255);

/// A `size` square centred at (cx, cy) turned clockwise by `degrees`.
PixelQuad turnedSquare(float cx, float cy, float size, float degrees) {
    const float radians = degrees * 3.14159265f / 180;
    const Vec2 across(std::cos(radians) * size / 2, std::sin(radians) * size / 2);
    // `across` turned a quarter: at 0 degrees it is (size / 2, 0) and this is (0, -size / 2),
    // which points up because y grows downwards. The corners below follow the order of quadOver.
    const Vec2 up(across.y, -across.x);
    const Vec2 centre(cx, cy);
    return PixelQuad{centre - across - up, centre + across - up, centre - across + up,
                     centre + across + up};
}

/// A picture of `w` x `h` pixels whose colours differ pixel by pixel, translucent at the
/// edges.
struct TestPicture {
    TestPicture(int w, int h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The colours stay in their bytes up to 7 pixels a side, as 6 * 40 = 240; an
                // eighth column would give 280 and spill into the alpha. Pixel (2, 1) is
                // 0xFF502833.
                const uint32_t alpha = x == 0 || y == 0 ? 0x80 : 0xFF;
                pixels.push_back(alpha << 24 | static_cast<uint32_t>(x * 40) << 16 |
                                 static_cast<uint32_t>(y * 40) << 8 | 0x33);
            }
        }
        picture = std::make_unique<SoftwarePicture>(
            StraightPixels{pixels.data(), w, h, w, StraightPixels::Order::Argb});
    }
    // Declared before the picture, so that it is destroyed after it.
    std::vector<uint32_t> pixels;
    std::unique_ptr<SoftwarePicture> picture;
};

/// A target with its canvas and its retained frame, drawing only what moved or always
/// whole.
struct Stage {
    // The members are built in the order they are declared: the target takes the address of
    // `pixels`, and the frame takes the canvas. `pixels` must therefore come first and never be
    // resized.
    explicit Stage(bool onlyWhatMoved)
        : pixels(kSide * kSide, 0),
          canvas(PixelTarget{pixels.data(), kSide, kSide, kSide}),
          frame(canvas, PixelRect{0, 0, kSide, kSide}) {
        frame.setRedrawsOnlyWhatMoved(onlyWhatMoved);
    }
    std::vector<uint32_t> pixels;
    SoftwareCanvas canvas;
    RetainedFrame frame;
};

using Frame = std::vector<RetainedFrame::Draw>;

TEST(RetainedFrameTest, EachFrameLooksAsDrawnWholeWhateverMovedBetweenThem) {
    TestPicture small(6, 5), other(7, 7);
    auto picture = [](TestPicture& p, const PixelQuad& quad, Color4B tint = kPlain) {
        return RetainedFrame::Draw{{}, p.picture.get(), PixelRect{0, 0, 6, 5}, quad, tint};
    };
    auto fill = [](const PixelRect& rect, Color4B colour) {
        return RetainedFrame::Draw{{}, nullptr, PixelRect{}, quadOver(rect), colour};
    };
    const Frame background{fill({0, 0, kSide, kSide}, Color4B(20, 40, 60, 255))};
    // Puts the draws on a copy of the solid background, which is drawn first and so lies under
    // them.
    auto with = [&background](std::initializer_list<RetainedFrame::Draw> draws) {
        Frame frame = background;
        frame.insert(frame.end(), draws);
        return frame;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // Each case aims at one way of leaving old pixels behind. In the empty second frame no draw
    // covers the place of the picture that is gone. The two pictures that change places overlap in
    // 4 x 4 pixels from (5, 4), where their order shows. The dim fill is translucent, so drawing
    // it over its own old pixels would darken them twice.
    const Case cases[] = {
        {"a picture moved",
         {with({picture(small, quadOver({3, 3, 6, 5}))}),
          with({picture(small, quadOver({30, 20, 6, 5}))})}},
        {"a picture gone, on a frame with nothing first",
         {{picture(small, quadOver({3, 3, 6, 5}))}, {}}},
        {"two pictures changing places in the order",
         {with({picture(small, quadOver({3, 3, 6, 5})), picture(other, quadOver({5, 4, 6, 5}))}),
          with({picture(other, quadOver({5, 4, 6, 5})), picture(small, quadOver({3, 3, 6, 5}))})}},
        {"a tint and a dim fill changing",
         {with({picture(small, quadOver({10, 10, 6, 5})),
                fill({0, 30, 64, 20}, Color4B(0, 0, 0, 90))}),
          with({picture(small, quadOver({10, 10, 6, 5}), Color4B(255, 128, 0, 200)),
                fill({0, 30, 64, 20}, Color4B(0, 0, 0, 120))})}},
        {"a turned picture whose kept copy stands out of its quad, moved away",
         {with({picture(other, turnedSquare(35, 35, 60, 8))}),
          with({picture(other, turnedSquare(65, 65, 60, 8))})}},
        {"a picture scaled up, then nothing moving",
         {with({picture(small, quadOver({3, 3, 12, 10}))}),
          with({picture(small, quadOver({3, 3, 18, 15}))}),
          with({picture(small, quadOver({3, 3, 18, 15}))})}},
    };
    for (const Case& c : cases) {
        // New stages for each case, kept through its frames: what one frame leaves is what the
        // next starts from.
        Stage partly(true), whole(false);
        int number = 0;
        for (const Frame& frame : c.frames) {
            for (Stage* stage : {&partly, &whole}) {
                stage->frame.beginFrame();
                for (const RetainedFrame::Draw& draw : frame) {
                    stage->frame.add(draw);
                }
                // The canvas is expected to take all of these draws itself. FAIL() returns only
                // from the lambda, so the remaining frames still run and are compared.
                stage->frame.endFrame([](const RetainedFrame::Draw&) { FAIL(); });
            }
            ++number;
            EXPECT_EQ(partly.pixels, whole.pixels) << c.name << ", frame " << number;
        }
    }
}

TEST(RetainedFrameTest, AFrameWithADrawTheCanvasLeavesIsDrawnWholeWithTheFallback) {
    TestPicture small(6, 5);
    Stage stage(true);
    RetainedFrame::Draw upright{
        {}, small.picture.get(), {0, 0, 6, 5}, quadOver({1, 1, 6, 5}), kPlain};
    // Its top edge lies 2 pixels to the right of its bottom edge, so it is no upright rectangle,
    // and the canvas leaves it to the fallback.
    const RetainedFrame::Draw skewed{
        {}, nullptr, {}, PixelQuad{Vec2(0, 9), Vec2(5, 9), Vec2(2, 0), Vec2(7, 0)}, kPlain};
    int fallbacks = 0;
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 1) {  // moved away from the skewed quad, which is drawn again as well
            upright.quad = quadOver({30, 30, 6, 5});
        }
        stage.frame.beginFrame();
        stage.frame.add(upright);
        stage.frame.add(skewed);
        // Only the skewed draw may arrive here; it is the one without a picture.
        stage.frame.endFrame([&fallbacks](const RetainedFrame::Draw& draw) {
            EXPECT_EQ(draw.picture, nullptr);
            ++fallbacks;
        });
    }
    EXPECT_EQ(fallbacks, 2) << "the first frame drawn whole, the second whole again, the "
                               "third as the second: not drawn";
}

TEST(FrameDamageTest, DamageIsWhatDiffersFromTheLastFrame) {
    const PixelRect bounds{0, 0, 100, 100};
    // Builds a key from a picture number and a place. Its quad stays at y 0 to 4 even for the draw
    // said to touch `b`, at y 50: the damage expected below is the rectangle passed along with the
    // key, not the key's quad.
    auto key = [](uint64_t picture, float x) {
        return DrawKey{picture, PixelRect{0, 0, 4, 4},
                       PixelQuad{Vec2(x, 4), Vec2(x + 4, 4), Vec2(x, 0), Vec2(x + 4, 0)}, 0};
    };
    // Runs one whole frame, adding the draws in their drawing order. `damage` remembers it for the
    // next call, so the expectations below depend on their order.
    auto frame = [&](FrameDamage& damage, std::vector<std::pair<DrawKey, PixelRect>> draws) {
        damage.beginFrame();
        for (const auto& [k, touched] : draws) {
            damage.add(k, touched);
        }
        return damage.endFrame();
    };
    const PixelRect a{0, 0, 4, 4}, b{50, 50, 4, 4}, c{90, 0, 4, 4};
    FrameDamage damage(bounds);
    EXPECT_EQ(frame(damage, {{key(1, 0), a}, {key(2, 50), b}}), std::vector<PixelRect>{bounds})
        << "the first frame is drawn whole";
    EXPECT_TRUE(frame(damage, {{key(1, 0), a}, {key(2, 50), b}}).empty()) << "nothing changed";
    EXPECT_EQ(frame(damage, {{key(1, 0), a}, {key(2, 90), c}}), (std::vector<PixelRect>{b, c}))
        << "one draw moved: where it was and where it is";
    // Only the count is checked, so either of the two may be the one drawn again.
    EXPECT_EQ(frame(damage, {{key(2, 90), c}, {key(1, 0), a}}).size(), 1u)
        << "two draws changed places: one of them is drawn again";
    // After forgetting, the same draws as in the last frame count as a first frame again.
    damage.forget();
    EXPECT_EQ(frame(damage, {{key(2, 90), c}, {key(1, 0), a}}), std::vector<PixelRect>{bounds});
    EXPECT_EQ(frame(damage, {{key(3, 0), bounds}}), std::vector<PixelRect>{bounds})
        << "most of the target changed: drawn whole";
}

}  // namespace
