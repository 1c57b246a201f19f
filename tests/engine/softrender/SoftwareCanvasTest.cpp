/*
 * Draws small pictures and fills into a tiny target in memory and compares the result with rows of
 * text, so a failure can be read as a drawing. lettered() gives each source pixel a blue of its
 * own and Target::drawn() turns it back into a letter, which tells which source pixel landed
 * where. The premultiplying and blending tests compare raw colours instead. Draws that the canvas
 * refuses must return false and leave the target black.
 */
#include "engine/softrender/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/softrender/SoftwarePicture.h"
#include "tests/engine/softrender/QuadOver.h"

using engine::Color4B;
using engine::FastPaths;
using engine::PixelQuad;
using engine::PixelRect;
using engine::PixelTarget;
using engine::PremultipliedPicture;
using engine::SoftwareCanvas;
using engine::SoftwarePicture;
using engine::StraightPixels;
using engine::Vec2;
using softrendertest::quadOver;

namespace {

const Color4B kPlain(255, 255, 255, 255);

/// A target of `width` x `height` black pixels, its rows a little longer than it is wide.
struct Target {
    // Three spare pixels per row make the stride differ from the width, so code that steps by the
    // width shifts the rows and fails. `pixels` is declared before `target`, which points into it;
    // resizing it later would leave that pointer dangling.
    Target(int width, int height) : pixels(static_cast<size_t>(width + 3) * height, 0) {
        target = PixelTarget{pixels.data(), width, height, width + 3};
    }
    /// The pixels as rows of characters: '.' black, '#' white, or the letter of the
    /// picture's pixel drawn there (`letters` maps a pixel's blue, from 1, to its letter).
    std::vector<std::string> drawn(const std::string& letters) const {
        std::vector<std::string> rows;
        for (int y = 0; y < target.height; ++y) {
            std::string text;
            for (int x = 0; x < target.width; ++x) {
                // Alpha is dropped, so colour alone decides the character: 0xFF000002 gives 2, and
                // letters[1] is 'b'.
                const uint32_t rgb = target.row(y)[x] & 0xFFFFFF;
                text += rgb == 0 ? '.' : rgb == 0xFFFFFF ? '#' : letters[(rgb & 0xFF) - 1];
            }
            rows.push_back(text);
        }
        return rows;
    }
    std::vector<uint32_t> pixels;
    PixelTarget target;
};

/// A picture of `width` x `height` opaque pixels whose blues count 1, 2, 3... row by row.
StraightPixels lettered(std::vector<uint32_t>& pixels, int width, int height) {
    // Starts at 1 because 0 would be black, like an untouched target. `pixels` must come in empty
    // and outlive the returned value, which points into it.
    for (uint32_t i = 1; i <= static_cast<uint32_t>(width * height); ++i) {
        pixels.push_back(0xFF000000 | i);
    }
    return StraightPixels{pixels.data(), width, height, width, StraightPixels::Order::Argb};
}

TEST(SoftwareCanvasTest, PicturesArePremultipliedAndKnowWhetherTheyAreOpaque) {
    struct Case {
        const char* name;
        StraightPixels::Order order;
        std::vector<uint32_t> pixels;
        std::vector<uint32_t> expected;
        bool opaque;
    };
    // Colour is multiplied by alpha / 255: in 0x80FF4000, red 255 * 128 / 255 is 0x80 and green 64
    // * 128 / 255 is about 32, or 0x20. Alpha 0 loses the colour altogether. In Xrgb the top byte
    // is ignored and comes out as 0xFF. One alpha below 0xFF makes the whole picture not opaque.
    const Case cases[] = {
        {"translucent",
         StraightPixels::Order::Argb,
         {0x80FF4000, 0x00FFFFFF, 0xFF102030},
         {0x80802000, 0x00000000, 0xFF102030},
         false},
        {"solid with an alpha channel",
         StraightPixels::Order::Argb,
         {0xFF000000, 0xFFFFFFFF, 0xFF123456},
         {0xFF000000, 0xFFFFFFFF, 0xFF123456},
         true},
        {"in the other byte order",
         StraightPixels::Order::Abgr,
         {0x800040FF, 0xFF000000, 0xFF302010},
         {0x80802000, 0xFF000000, 0xFF102030},
         false},
        {"without an alpha channel",
         StraightPixels::Order::Xrgb,
         {0x00123456, 0x00000000, 0x00FFFFFF},
         {0xFF123456, 0xFF000000, 0xFFFFFFFF},
         true},
    };
    for (const Case& c : cases) {
        const PremultipliedPicture copy =
            PremultipliedPicture::of(StraightPixels{c.pixels.data(), 3, 1, 3, c.order});
        EXPECT_EQ(copy.width, 3) << c.name;
        EXPECT_EQ(copy.height, 1) << c.name;
        EXPECT_EQ(copy.pixels, c.expected) << c.name;
        EXPECT_EQ(copy.opaque, c.opaque) << c.name;
    }
}

TEST(SoftwareCanvasTest, DrawsPlacePartsScaledMirroredTurnedAndClippedOnEveryKernelSet) {
    std::vector<uint32_t> pixels;
    SoftwarePicture picture(lettered(pixels, 3, 2));  // "abc" over "def"
    const PixelRect all{0, 0, 3, 2};
    struct Case {
        const char* name;
        std::function<void(SoftwareCanvas&)> draw;
        std::vector<std::string> expected;
    };
    // A quarter turn clockwise about (3, 3.5): the picture's bottom edge runs down the left
    // side of pixels 2 to 3 across, 2 to 4 down.
    const PixelQuad turned{Vec2(2, 2), Vec2(2, 5), Vec2(4, 2), Vec2(4, 5)};
    // What is cut off must not shift the rest: "bc" over "ef" placed at (-1, -1) leaves only f, at
    // (0, 0). A mirrored "ef" reads "fe", so at x = -1 the f is lost and e stays. At one and a
    // half times the size, the second target pixel's centre falls at 1.5 / 1.5 = 1, on the border
    // of two source pixels, and the earlier one is expected: "aab", not "abb".
    const Case cases[] = {
        {"the whole picture",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, all, quadOver({1, 1, 3, 2}), kPlain);
         },
         {"......", ".abc..", ".def..", "......", "......"}},
        {"a part, out over the top left",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, {1, 0, 2, 2}, quadOver({-1, -1, 2, 2}), kPlain);
         },
         {"f.....", "......", "......", "......", "......"}},
        {"out over the bottom right",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, all, quadOver({4, 4, 3, 2}), kPlain);
         },
         {"......", "......", "......", "......", "....ab"}},
        {"twice the size, cut by the right edge",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, all, quadOver({1, 0, 6, 4}), kPlain);
         },
         {".aabbc", ".aabbc", ".ddeef", ".ddeef", "......"}},
        {"one and a half times the size",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, {0, 0, 2, 2}, quadOver({0, 0, 3, 3}), kPlain);
         },
         {"aab...", "aab...", "dde...", "......", "......"}},
        {"mirrored both ways",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, all, quadOver({0, 0, 3, 2}, true, true), kPlain);
         },
         {"fed...", "cba...", "......", "......", "......"}},
        {"a part mirrored and out over the left",
         [&](SoftwareCanvas& c) {
             c.drawPicture(picture, {1, 1, 2, 1}, quadOver({-1, 2, 2, 1}, true), kPlain);
         },
         {"......", "......", "e.....", "......", "......"}},
        {"a quarter turn: the top row goes down the right side",
         [&](SoftwareCanvas& c) { c.drawPicture(picture, all, turned, kPlain); },
         {"......", "......", "..da..", "..eb..", "..fc.."}},
        {"mirrored across, then a quarter turn: the top row goes up the right side",
         [&](SoftwareCanvas& c) { c.drawPicture(picture, all, turned.mirroredAcross(), kPlain); },
         {"......", "......", "..fc..", "..eb..", "..da.."}},
        {"a white fill, cut by the edges",
         [&](SoftwareCanvas& c) {
             c.fill({4, -1, 5, 3}, Color4B(255, 255, 255, 255));
         },
         {"....##", "....##", "......", "......", "......"}},
        {"a picture clipped to a rectangle",
         [&](SoftwareCanvas& c) {
             c.setClip({2, 1, 2, 3});
             c.drawPicture(picture, all, quadOver({1, 1, 3, 2}), kPlain);
         },
         {"......", "..bc..", "..ef..", "......", "......"}},
    };
    for (const FastPaths& paths : FastPaths::available()) {
        for (const Case& c : cases) {
            // A new target and canvas for each case, so neither pixels nor a clip can reach the
            // next draw.
            Target target(6, 5);
            SoftwareCanvas canvas(target.target, paths);
            canvas.beginFrame();
            c.draw(canvas);
            EXPECT_EQ(target.drawn("abcdef"), c.expected) << paths.kernels().name << ", " << c.name;
        }
    }
}

TEST(SoftwareCanvasTest, TranslucentDrawsBlendOverWhatIsThere) {
    Target white(2, 1);
    SoftwareCanvas canvas(white.target);
    canvas.beginFrame();
    // The target starts black, and half-transparent black over black would change nothing.
    canvas.fill({0, 0, 2, 1}, Color4B(255, 255, 255, 255));
    canvas.fill({0, 0, 1, 1}, Color4B(0, 0, 0, 128));
    std::vector<uint32_t> half{0x80FF0000};  // half-transparent red
    SoftwarePicture red(StraightPixels{half.data(), 1, 1, 1, StraightPixels::Order::Argb});
    ASSERT_TRUE(canvas.drawPicture(red, {0, 0, 1, 1}, quadOver({1, 0, 1, 1}), kPlain));
    // White keeps 255 - 128 = 127, or 0x7F, in each channel. Half red adds its premultiplied 128,
    // so red comes to 255 while green and blue stay at 127.
    EXPECT_EQ(white.pixels[0] & 0xFFFFFF, 0x7F7F7Fu) << "black at half over white";
    EXPECT_EQ(white.pixels[1] & 0xFFFFFF, 0xFF7F7Fu) << "red at half over white";
}

TEST(SoftwareCanvasTest, WhatItCannotDrawItLeavesToTheCaller) {
    std::vector<uint32_t> pixels;
    SoftwarePicture picture(lettered(pixels, 3, 2));
    Target target(6, 5);
    SoftwareCanvas canvas(target.target);
    // The top edge runs from x = 1 to 4 and the bottom edge from 0 to 3, so the sides lean.
    const PixelQuad skewed{Vec2(0, 4), Vec2(3, 4), Vec2(1, 0), Vec2(4, 0)};
    EXPECT_FALSE(canvas.drawPicture(picture, {0, 0, 3, 2}, skewed, kPlain));
    EXPECT_FALSE(canvas.drawPicture(picture, {1, 0, 3, 2}, quadOver({0, 0, 3, 2}), kPlain))
        << "a part outside the picture";
    // A refusal has to come before the first pixel is written, or the caller would draw over a
    // half-finished picture.
    EXPECT_EQ(target.drawn("abcdef"), std::vector<std::string>(5, "......"));
}

}  // namespace
