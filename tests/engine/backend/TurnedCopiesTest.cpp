#include "engine/backend/sdl/TurnedCopies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using engine::PremultipliedPicture;
using engine::TurnedCopies;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A 4 x 2 opaque picture whose every pixel is different, so a copy can be checked pixel by
/// pixel: pixel (x, y) is 0xFF000000 | (y * 4 + x + 1) * 0x0A0B0C.
SurfacePtr numberedPicture() {
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888),
                       &SDL_FreeSurface);
    for (int y = 0; y < 2; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < 4; ++x) {
            row[x] = 0xFF000000u | static_cast<Uint32>(y * 4 + x + 1) * 0x0A0B0Cu;
        }
    }
    return picture;
}

Uint32 numbered(int x, int y) {
    return 0xFF000000u | static_cast<Uint32>(y * 4 + x + 1) * 0x0A0B0Cu;
}

TEST(TurnedCopiesTest, CopiesAreThePartScaledAndTurnedClockwise) {
    SurfacePtr picture = numberedPicture();
    struct Case {
        const char* name;
        int width, height;
        double degrees;
        int copyWidth, copyHeight;
        std::function<Uint32(int, int)> expected;  // the copy's pixel (x, y)
    };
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
        TurnedCopies copies(picture.get());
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
    SurfacePtr picture = numberedPicture();
    TurnedCopies copies(picture.get());
    const SDL_Rect part{0, 0, 4, 2};
    const double step = 360.0 / TurnedCopies::kTurns;
    const PremultipliedPicture* straight = copies.get(part, 4, 2, 0);
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, -step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, 360 - step * 0.4), straight);
    EXPECT_EQ(copies.get(part, 4, 2, step * 0.6), copies.get(part, 4, 2, step));
    EXPECT_NE(copies.get(part, 4, 2, step), straight);
    EXPECT_EQ(copies.size(), 2u);
}

TEST(TurnedCopiesTest, PixelsAreKeptPremultipliedAndPicturesWithoutAlphaOpaque) {
    SurfacePtr translucent(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888),
                           &SDL_FreeSurface);
    *static_cast<Uint32*>(translucent->pixels) = 0x80FF4000;  // half-transparent orange
    SurfacePtr opaque(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888),
                      &SDL_FreeSurface);
    *static_cast<Uint32*>(opaque->pixels) = 0x00123456;
    TurnedCopies half(translucent.get());
    TurnedCopies solid(opaque.get());
    EXPECT_EQ(half.get(SDL_Rect{0, 0, 1, 1}, 1, 1, 0)->pixels[0], 0x80802000u);
    EXPECT_EQ(solid.get(SDL_Rect{0, 0, 1, 1}, 1, 1, 0)->pixels[0], 0xFF123456u);
}

TEST(TurnedCopiesTest, NoCopyOfAnEmptyOrHugeSizeOrOfPixelsOutsideThePicture) {
    SurfacePtr picture = numberedPicture();
    TurnedCopies copies(picture.get());
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, 0, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, 4, -1, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{1, 0, 4, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{-1, 0, 2, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 0, 2}, 4, 2, 0), nullptr);
    EXPECT_EQ(copies.get(SDL_Rect{0, 0, 4, 2}, TurnedCopies::kLargestSide + 1, 2, 0), nullptr)
        << "a huge particle is left to SDL";
    EXPECT_EQ(copies.size(), 0u);
}

TEST(TurnedCopiesTest, KeepsAtMostItsLimitOfCopies) {
    SurfacePtr picture = numberedPicture();
    TurnedCopies copies(picture.get());
    for (size_t made = 0; made < TurnedCopies::kMostCopies + 10; ++made) {
        int width = 1 + static_cast<int>(made % TurnedCopies::kLargestSide);
        int height = 1 + static_cast<int>(made / TurnedCopies::kLargestSide);
        ASSERT_NE(copies.get(SDL_Rect{0, 0, 4, 2}, width, height, 0), nullptr);
        ASSERT_LE(copies.size(), TurnedCopies::kMostCopies);
    }
    EXPECT_LT(copies.size(), 20u) << "the copies were dropped and made afresh";
}

}  // namespace
