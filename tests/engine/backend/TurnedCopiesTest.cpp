/*
 * Checks the store of ready-made scaled and turned copies of a picture. A request names a part, a
 * size and an angle; the store refuses what it cannot or should not copy with null, and otherwise
 * hands back a pointer to a copy it owns. Equal pointers therefore show that a copy was reused,
 * and size() shows whether one was kept. Copies are dropped when the limits are reached, so a
 * returned pointer is not one to hold on to.
 */
#include "engine/backend/sdl/TurnedCopies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using engine::PremultipliedPicture;
using engine::scaledCopy;
using engine::TurnedCopies;

namespace {

// The pixels are numbered 1 to 8 in reading order, and the factor keeps each channel below 256, so
// no carry reaches the next one. Pixel (1, 1) is number 6: 0xFF3C4248.
Uint32 numbered(int x, int y) {
    return 0xFF000000u | static_cast<Uint32>(y * 4 + x + 1) * 0x0A0B0Cu;
}

/// A 4 x 2 opaque picture whose every pixel is different, so a copy can be checked pixel by
/// pixel: pixel (x, y) is numbered(x, y).
PremultipliedPicture numberedPicture() {
    PremultipliedPicture picture;
    picture.width = 4;
    picture.height = 2;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.pixels.push_back(numbered(x, y));
        }
    }
    picture.opaque = true;
    return picture;
}

TEST(TurnedCopiesTest, CopiesAreThePartScaledAndTurnedClockwise) {
    const PremultipliedPicture picture = numberedPicture();
    struct Case {
        const char* name;
        int width, height;
        double degrees;
        int copyWidth, copyHeight;
        std::function<Uint32(int, int)> expected;  // the copy's pixel (x, y)
    };
    // The lambdas go backwards, from a pixel of the copy to the picture's pixel it shows. For the
    // quarter turn the copy is 2 x 4 and its top right pixel (1, 0) asks for numbered(0, 0), the
    // picture's top left. Turns by quarters move pixels without mixing them, so the colours can be
    // compared exactly.
    const Case cases[] = {
        {"as it is", 4, 2, 0, 4, 2, [](int x, int y) { return numbered(x, y); }},
        {"twice the size", 8, 4, 0, 8, 4, [](int x, int y) { return numbered(x / 2, y / 2); }},
        {"a quarter turn: the top row goes down the right side", 4, 2, 90, 2, 4,
         [](int x, int y) { return numbered(y, 1 - x); }},
        {"a half turn", 4, 2, 180, 4, 2, [](int x, int y) { return numbered(3 - x, 1 - y); }},
        {"three quarters, counted backwards", 4, 2, -90, 2, 4,
         [](int x, int y) { return numbered(3 - y, x); }},
    };
    for (const Case& c : cases) {
        TurnedCopies copies(picture);
        const PremultipliedPicture* copy =
            copies.get(SDL_Rect{0, 0, 4, 2}, c.width, c.height, c.degrees);
        ASSERT_NE(copy, nullptr) << c.name;
        ASSERT_EQ(copy->width, c.copyWidth) << c.name;
        ASSERT_EQ(copy->height, c.copyHeight) << c.name;
        for (int y = 0; y < copy->height; ++y) {
            for (int x = 0; x < copy->width; ++x) {
                EXPECT_EQ(copy->pixels[y * copy->width + x], c.expected(x, y))
                    << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(TurnedCopiesTest, TurnsRoundToTheNearestStepAndEachCopyIsMadeOnce) {
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    const SDL_Rect part{0, 0, 4, 2};
    const double step = 360.0 / TurnedCopies::kTurns;
    const PremultipliedPicture* straight = copies.get(part, 4, 2, 0);
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, -step * 0.4), straight);
    // This angle rounds up to a whole turn, which must wrap round to the straight copy and not
    // count as a step of its own.
    EXPECT_EQ(copies.get(part, 4, 2, 360 - step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.6), copies.get(part, 4, 2, step));
    EXPECT_NE(copies.get(part, 4, 2, step), straight);
    // Two copies are left from all these requests: the straight one and the one turned by a single
    // step.
    EXPECT_EQ(copies.size(), 2u);
}

TEST(TurnedCopiesTest, NoCopyOfAnEmptyOrHugeSizeOrOfPixelsOutsideThePicture) {
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, 0, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, 4, -1, 0), nullptr);
    // The part would reach column 1 + 4 = 5 of a picture that is 4 wide.
    EXPECT_EQ(copies.get(SDL_Rect{1, 0, 4, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{-1, 0, 2, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 0, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, TurnedCopies::kLargestSide + 1, 2, 0), nullptr)
        << "a huge particle is left to SDL";
    // Refused requests leave nothing behind, so they cannot use up the room for real copies.
    EXPECT_EQ(copies.size(), 0u);
}

TEST(TurnedCopiesTest, AScaledSizeIsKeptFromTheSecondTimeItIsAskedFor) {
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    const SDL_Rect part{1, 0, 3, 2};
    // The first request is only remembered, which keeps a size that is drawn once from costing a
    // copy. The caller sees null and draws straight from the picture.
    EXPECT_EQ(copies.getScaled(part, 6, 3), nullptr) << "the first time, drawn from the picture";
    EXPECT_EQ(copies.size(), 0u);
    const PremultipliedPicture* kept = copies.getScaled(part, 6, 3);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixels, scaledCopy(picture, part, 6, 3).pixels);
    EXPECT_EQ(copies.getScaled(part, 6, 3), kept);
    EXPECT_EQ(copies.get(part, 6, 3, 0), kept) << "one copy for a scaled and an unturned draw";
    EXPECT_EQ(copies.getScaled(part, 5, 3), nullptr) << "another size is asked for afresh";
    EXPECT_EQ(copies.getScaled(SDL_Rect{0, 0, 5, 2}, 6, 3), nullptr) << "outside the picture";
    // Asked again, because a second request is what normally makes the copy; a part outside the
    // picture must still give null.
    EXPECT_EQ(copies.getScaled(SDL_Rect{0, 0, 5, 2}, 6, 3), nullptr);
    for (int asked = 0; asked < 3; ++asked) {
        // Dividing by 100 and adding 1 gives a width that, times the height of 100, is just over
        // the area limit. Three requests show that repeating does not help.
        EXPECT_EQ(copies.getScaled(part, TurnedCopies::kLargestScaledArea / 100 + 1, 100), nullptr)
            << "a copy too large to pay for itself";
    }
}

TEST(TurnedCopiesTest, KeepsAtMostItsLimitOfCopiesAndOfPixels) {
    const PremultipliedPicture picture = numberedPicture();
    struct Case {
        const char* name;
        int width, height;  // of the first copy; each next one a pixel wider
        size_t made;
    };
    const Case cases[] = {
        {"small copies", 1, 1, TurnedCopies::kMostCopies + 10},
        {"large copies", 400, TurnedCopies::kLargestSide, 40},
    };
    for (const Case& c : cases) {
        TurnedCopies copies(picture);
        size_t pixels = 0;
        for (size_t made = 0; made < c.made; ++made) {
            // No size repeats: the width runs through 100 values before the height grows by one,
            // so each request needs a new copy.
            int width = c.width + static_cast<int>(made % 100);
            int height = c.height + static_cast<int>(made / 100);
            const PremultipliedPicture* copy = copies.get(SDL_Rect{0, 0, 4, 2}, width, height, 0);
            ASSERT_NE(copy, nullptr) << c.name;
            // A size of 1 means that the store was emptied just before this copy went in, or that
            // this is the first, so the count starts again. This relies on all copies being
            // dropped together; dropping them one at a time would make the sum too high.
            pixels = copies.size() == 1 ? copy->pixels.size() : pixels + copy->pixels.size();
            ASSERT_LE(copies.size(), TurnedCopies::kMostCopies) << c.name;
            ASSERT_LE(pixels, TurnedCopies::kMostPixels) << c.name;
        }
        // Fewer than half of the copies made are still held, so the limits were reached and the
        // loop did not merely stay below them.
        EXPECT_LT(copies.size(), c.made / 2)
            << c.name << ": the copies were dropped and made afresh";
    }
}

}  // namespace
