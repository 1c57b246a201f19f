/*
 * Checks a cache of scaled, mirrored and turned copies of one picture. The first test compares the
 * copies' pixels with formulas that lead back to the source pixel. The others mostly treat the
 * returned pointer as a copy's identity and size() as the number kept, which shows whether a
 * request made a copy, shared one, was refused or emptied the cache. The picture is declared
 * before its cache, so it outlives it.
 */
#include "engine/softrender/TurnedCopies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using engine::PixelRect;
using engine::PremultipliedPicture;
using engine::TurnedCopies;

namespace {

// Pixels count 1 to 8 row by row, and the factor gives red, green and blue different values with
// no carry between them: (3, 1) is number 8, or 0xFF505860.
uint32_t numbered(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(y * 4 + x + 1) * 0x0A0B0Cu;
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
        bool mirrored;
        int copyWidth, copyHeight;
        std::function<uint32_t(int, int)> expected;  // the copy's pixel (x, y)
    };
    // Width and height are the size before turning, so a quarter turn of 4 x 2 gives a copy 2 wide
    // and 4 high. Mirroring comes before turning, and the order shows: copy pixel (0, 0) is then
    // numbered(3, 1), where turning first would give numbered(0, 0).
    const Case cases[] = {
        {"as it is", 4, 2, 0, false, 4, 2, [](int x, int y) { return numbered(x, y); }},
        {"twice the size", 8, 4, 0, false, 8, 4,
         [](int x, int y) { return numbered(x / 2, y / 2); }},
        {"a quarter turn: the top row goes down the right side", 4, 2, 90, false, 2, 4,
         [](int x, int y) { return numbered(y, 1 - x); }},
        {"a half turn", 4, 2, 180, false, 4, 2,
         [](int x, int y) { return numbered(3 - x, 1 - y); }},
        {"three quarters, counted backwards", 4, 2, -90, false, 2, 4,
         [](int x, int y) { return numbered(3 - y, x); }},
        {"mirrored across, unturned", 4, 2, 0, true, 4, 2,
         [](int x, int y) { return numbered(3 - x, y); }},
        {"mirrored, then a quarter turn: the top row goes up the right side", 4, 2, 90, true, 2, 4,
         [](int x, int y) { return numbered(3 - y, 1 - x); }},
    };
    for (const Case& c : cases) {
        TurnedCopies copies(picture);
        const PremultipliedPicture* copy =
            copies.get(PixelRect{0, 0, 4, 2}, c.width, c.height, c.degrees, c.mirrored);
        ASSERT_NE(copy, nullptr) << c.name;
        // Checked before the pixels, or the loops could ask `expected` for source pixels that do
        // not exist.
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
    const PixelRect part{0, 0, 4, 2};
    const double step = 360.0 / TurnedCopies::kTurns;
    const PremultipliedPicture* straight = copies.get(part, 4, 2, 0);
    // Less than half a step either way goes back to the unturned copy. Just short of a full circle
    // rounds up to step kTurns, which has to wrap to step 0.
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, -step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, 360 - step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.6), copies.get(part, 4, 2, step));
    EXPECT_NE(copies.get(part, 4, 2, step), straight);
    EXPECT_NE(copies.get(part, 4, 2, 0, true), straight) << "a mirrored copy is one of its own";
    // Unturned, one step on, and mirrored: the other requests share these.
    EXPECT_EQ(copies.size(), 3u);
}

TEST(TurnedCopiesTest, NoCopyOfAnEmptyOrHugeSizeOrOfPixelsOutsideThePicture) {
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    EXPECT_EQ(copies.get(PixelRect{0, 0, 4, 2}, 0, 2, 0), nullptr);
    EXPECT_EQ(copies.get(PixelRect{0, 0, 4, 2}, 4, -1, 0), nullptr);
    EXPECT_EQ(copies.get(PixelRect{1, 0, 4, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(PixelRect{-1, 0, 2, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(PixelRect{0, 0, 0, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(PixelRect{0, 0, 4, 2}, TurnedCopies::kLargestSide + 1, 2, 0), nullptr)
        << "a huge particle is left to SDL";
    // A refused request must not leave an entry behind.
    EXPECT_EQ(copies.size(), 0u);
}

TEST(TurnedCopiesTest, AScaledSizeIsKeptFromTheSecondTimeItIsAskedFor) {
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    const PixelRect part{1, 0, 3, 2};
    EXPECT_EQ(copies.getScaled(part, 6, 3), nullptr) << "the first time, drawn from the picture";
    EXPECT_EQ(copies.size(), 0u);
    const PremultipliedPicture* kept = copies.getScaled(part, 6, 3);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixels, picture.scaledPart(part, 6, 3).pixels);
    EXPECT_EQ(copies.getScaled(part, 6, 3), kept);
    EXPECT_EQ(copies.get(part, 6, 3, 0), kept) << "one copy for a scaled and an unturned draw";
    EXPECT_EQ(copies.getScaled(part, 5, 3), nullptr) << "another size is asked for afresh";
    EXPECT_EQ(copies.getScaled(PixelRect{0, 0, 5, 2}, 6, 3), nullptr) << "outside the picture";
    // Asked twice, because for a valid part the second request is the one that makes the copy.
    EXPECT_EQ(copies.getScaled(PixelRect{0, 0, 5, 2}, 6, 3), nullptr);
    // The width puts the area just over the limit: were that 250, the width would be 3 and the
    // area 300. Asking repeatedly must not get such a copy made.
    for (int asked = 0; asked < 3; ++asked) {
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
            // Width runs through 100 values before height grows by one, so no size repeats and
            // each request needs a new copy: with `made` at 105, the small one is 6 x 2.
            int width = c.width + static_cast<int>(made % 100);
            int height = c.height + static_cast<int>(made / 100);
            const PremultipliedPicture* copy = copies.get(PixelRect{0, 0, 4, 2}, width, height, 0);
            ASSERT_NE(copy, nullptr) << c.name;
            // Follows the cache's pixel total from outside: a size of 1 means that the earlier
            // copies were dropped, or that there were none, so the count starts over.
            pixels = copies.size() == 1 ? copy->pixels.size() : pixels + copy->pixels.size();
            ASSERT_LE(copies.size(), TurnedCopies::kMostCopies) << c.name;
            ASSERT_LE(pixels, TurnedCopies::kMostPixels) << c.name;
        }
        // Dropping small copies one at a time would leave kMostCopies of them and fail this.
        EXPECT_LT(copies.size(), c.made / 2)
            << c.name << ": the copies were dropped and made afresh";
    }
}

TEST(TurnedCopiesTest, AfterTheCopiesAreDroppedTheyAreKeptAgainToTheFullBudget) {
    // One copy too large for what is left of the pixel budget drops them all; from then on
    // the budget counts afresh, so small copies are kept again by the hundred, not dropped
    // one by one.
    const PremultipliedPicture picture = numberedPicture();
    TurnedCopies copies(picture);
    const PixelRect part{0, 0, 4, 2};
    const int side = TurnedCopies::kLargestSide;
    const size_t large = static_cast<size_t>(side) * side;
    // How many of the largest copies fit; the loop makes one more. With room for three and a half,
    // `fitting` is 3 and the fourth goes over. Each is a row lower than the last, because a
    // repeated size would use no more of the budget.
    const size_t fitting = TurnedCopies::kMostPixels / large;
    for (size_t made = 0; made <= fitting; ++made) {
        ASSERT_NE(copies.get(part, side, side - static_cast<int>(made), 0), nullptr);
    }
    ASSERT_EQ(copies.size(), 1u) << "the copy past the budget dropped the others";
    for (int width = 1; width <= 100; ++width) {
        ASSERT_NE(copies.get(part, width, 1, 0), nullptr);
    }
    // The large copy plus 100 small ones, which add only 5050 pixels together.
    EXPECT_EQ(copies.size(), 101u);
}

}  // namespace
