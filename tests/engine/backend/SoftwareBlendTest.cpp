/*
 * Checks the software drawing routines on tiny surfaces whose results can be written out by hand.
 * Pictures are first copied into premultiplied ARGB pixels, then blended whole, scaled, mirrored
 * or clipped onto a target without an alpha channel. Placement is compared as rows of letters,
 * while colour arithmetic is compared as exact pixel values. The drawing calls return whether they
 * accepted the target, so a test looks at that result as well as at the pixels.
 */
#include "engine/backend/sdl/SoftwareBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::PremultipliedPicture;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// `pixels` holds width x height values, row by row without gaps. The surface's own rows may be
// padded, so each row starts at a multiple of the pitch, which counts bytes and not pixels.
SurfacePtr surface(int width, int height, Uint32 format, const std::vector<Uint32>& pixels) {
    SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format), &SDL_FreeSurface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(made->pixels) + y * made->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = pixels[y * width + x];
        }
    }
    return made;
}

/// The target's pixels as rows of characters: '.' black, '#' white, or the letter of the
/// picture's pixel drawn there (`letters` maps a pixel's colour to its letter).
std::vector<std::string> drawn(const SDL_Surface* target, const std::string& letters) {
    std::vector<std::string> rows;
    for (int y = 0; y < target->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(target->pixels) + y * target->pitch);
        std::string text;
        for (int x = 0; x < target->w; ++x) {
            // The top byte of a target pixel carries no colour and is masked off. Black and white
            // are tested first, so what is left must have a blue from 1 up to the number of
            // letters: blue 1 picks letters[0], an 'a'.
            Uint32 rgb = row[x] & 0xFFFFFF;
            text += rgb == 0 ? '.' : rgb == 0xFFFFFF ? '#' : letters[(rgb & 0xFF) - 1];
        }
        rows.push_back(text);
    }
    return rows;
}

/// A 3 x 2 opaque picture whose pixels "abc" / "def" are told apart by their blue.
PremultipliedPicture lettered() {
    PremultipliedPicture picture;
    picture.width = 3;
    picture.height = 2;
    // With full alpha a premultiplied colour equals the plain one, so the blue values 1 to 6 reach
    // the target unchanged and can be read back.
    for (Uint32 i = 1; i <= 6; ++i) {
        picture.pixels.push_back(0xFF000000 | i);
    }
    picture.opaque = true;
    return picture;
}

TEST(SoftwareBlendTest, CopiesArePremultipliedAndKnowWhetherTheyAreOpaque) {
    struct Case {
        const char* name;
        Uint32 format;
        std::vector<Uint32> pixels;
        std::vector<Uint32> expected;
        bool opaque;
    };
    // Premultiplying scales each colour by alpha / 255: 0x80FF4000 has alpha 128, so red 255
    // becomes 128 (0x80) and green 64 becomes about 32 (0x20). The third case holds the same
    // colour with red and blue swapped in memory order. Without an alpha channel the unused top
    // byte must come out as 0xFF, not as the 0 it held.
    const Case cases[] = {
        {"translucent",
         SDL_PIXELFORMAT_ARGB8888,
         {0x80FF4000, 0x00FFFFFF, 0xFF102030},
         {0x80802000, 0x00000000, 0xFF102030},
         false},
        {"solid with an alpha channel",
         SDL_PIXELFORMAT_ARGB8888,
         {0xFF000000, 0xFFFFFFFF, 0xFF123456},
         {0xFF000000, 0xFFFFFFFF, 0xFF123456},
         true},
        {"in the other byte order",
         SDL_PIXELFORMAT_ABGR8888,
         {0x800040FF, 0xFF000000, 0xFF302010},
         {0x80802000, 0xFF000000, 0xFF102030},
         false},
        {"without an alpha channel",
         SDL_PIXELFORMAT_RGB888,
         {0x00123456, 0x00000000, 0x00FFFFFF},
         {0xFF123456, 0xFF000000, 0xFFFFFFFF},
         true},
    };
    for (const Case& c : cases) {
        SurfacePtr picture = surface(3, 1, c.format, c.pixels);
        PremultipliedPicture copy = engine::premultipliedCopy(picture.get());
        EXPECT_EQ(copy.width, 3) << c.name;
        EXPECT_EQ(copy.height, 1) << c.name;
        EXPECT_EQ(copy.pixels, c.expected) << c.name;
        EXPECT_EQ(copy.opaque, c.opaque) << c.name;
    }
}

TEST(SoftwareBlendTest, DrawsPlacePartsScaledMirroredAndClippedAtTheEdges) {
    const PremultipliedPicture picture = lettered();
    const SDL_Color plain{255, 255, 255, 255};
    struct Case {
        const char* name;
        std::function<bool(SDL_Surface*)> draw;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the whole picture",
         [&](SDL_Surface* t) {
             return engine::blendOnto(t, picture, {0, 0, 3, 2}, 1, 1, plain);
         },
         {"......", ".abc..", ".def..", "......"}},
        {"a part, out over the top left",
         [&](SDL_Surface* t) {
             // The part is "bc" over "ef". Moved one pixel up and left, its first row and column
             // fall outside, which leaves the f at the corner.
             return engine::blendOnto(t, picture, {1, 0, 2, 2}, -1, -1, plain);
         },
         {"f.....", "......", "......", "......"}},
        {"out over the bottom right",
         [&](SDL_Surface* t) {
             return engine::blendOnto(t, picture, {0, 0, 3, 2}, 4, 3, plain);
         },
         {"......", "......", "......", "....ab"}},
        {"twice the size, cut by the right edge",
         [&](SDL_Surface* t) {
             // Columns 1 to 6 are covered but the target ends at column 5, so the second c is cut
             // and the scale stays at two.
             return engine::blendScaledOnto(t, picture, {0, 0, 3, 2}, {1, 0, 6, 4}, SDL_FLIP_NONE,
                                            plain);
         },
         {".aabbc", ".aabbc", ".ddeef", ".ddeef"}},
        {"mirrored both ways",
         [&](SDL_Surface* t) {
             return engine::blendScaledOnto(
                 t, picture, {0, 0, 3, 2}, {0, 0, 3, 2},
                 static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL), plain);
         },
         {"fed...", "cba...", "......", "......"}},
        {"a part mirrored and out over the left",
         [&](SDL_Surface* t) {
             // The part "ef" is mirrored to "fe" before the cut, so the f falls off the left edge
             // and the e stays. Cutting first would leave the f.
             return engine::blendScaledOnto(t, picture, {1, 1, 2, 1}, {-1, 2, 2, 1},
                                            SDL_FLIP_HORIZONTAL, plain);
         },
         {"......", "......", "e.....", "......"}},
        {"a white fill, cut by the edges",
         [&](SDL_Surface* t) {
             return engine::fillOnto(t, {4, -1, 5, 3}, SDL_Color{255, 255, 255, 255});
         },
         {"....##", "....##", "......", "......"}},
    };
    for (const Case& c : cases) {
        // A fresh black target for each case, so that nothing drawn by an earlier case is left in
        // the rows.
        SurfacePtr target = surface(6, 4, SDL_PIXELFORMAT_RGB888, std::vector<Uint32>(24, 0));
        ASSERT_TRUE(c.draw(target.get())) << c.name;
        EXPECT_EQ(drawn(target.get(), "abcdef"), c.expected) << c.name;
    }
}

TEST(SoftwareBlendTest, TranslucentDrawsBlendAndOtherTargetsAreLeftAlone) {
    SurfacePtr white = surface(2, 1, SDL_PIXELFORMAT_RGB888, {0xFFFFFF, 0xFFFFFF});
    ASSERT_TRUE(engine::fillOnto(white.get(), {0, 0, 1, 1}, SDL_Color{0, 0, 0, 128}));
    PremultipliedPicture half;
    half.width = 1;
    half.height = 1;
    half.pixels = {0x80800000};  // half-transparent red
    ASSERT_TRUE(engine::blendOnto(white.get(), half, {0, 0, 1, 1}, 1, 0, {255, 255, 255, 255}));
    // Black with alpha 128 leaves 255 - 128 = 127 (0x7F) of the white. The red is already
    // premultiplied, so its 128 is added to that 127 and gives 255, while green and blue stay at
    // 127.
    const auto* pixels = static_cast<const Uint32*>(white->pixels);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x7F7F7Fu) << "black at half over white";
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xFF7F7Fu) << "red at half over white";

    // A target with an alpha channel is refused: both calls must return false and leave the first
    // pixel at zero, so a caller can still draw it another way.
    SurfacePtr withAlpha = surface(2, 1, SDL_PIXELFORMAT_ARGB8888, {0, 0});
    EXPECT_FALSE(
        engine::blendOnto(withAlpha.get(), half, {0, 0, 1, 1}, 0, 0, {255, 255, 255, 255}));
    EXPECT_FALSE(engine::fillOnto(withAlpha.get(), {0, 0, 1, 1}, SDL_Color{0, 0, 0, 128}));
    EXPECT_EQ(static_cast<const Uint32*>(withAlpha->pixels)[0], 0u);
}

}  // namespace
