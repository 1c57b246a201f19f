// Every word of the game is drawn in one face, its TrueType font: at the size of the
// smallest captions, letters that look alike in many faces must differ in this one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"

namespace {

const std::string kFont = POPRUSH_ASSETS_DIR "/fonts/Marker Felt.ttf";
// The dialogs' lines, the smallest captions, have an x-height of 8 CSS px on a phone 360 px
// wide, where a CSS pixel is 4/3 of a design unit: 11 pixels of the sprite sheet.
constexpr int kCaptionXHeight = 11;
// Two letters tell apart when at least this share of the pixels that either inks is inked
// by one of them only, however closely the two are laid over each other on their baseline.
// A one-storey "a" is an "o" with a stem, and only a tenth of their pixels differ.
constexpr double kClearShare = 0.2;

/// The pixels of a rendered text that are at least half inked, rows from the top; every
/// text of one size has the same height and baseline.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> inked;

    bool at(int x, int y) const { return x >= 0 && x < width && inked[y * width + x]; }
    int rowsInked() const {
        int rows = 0;
        for (int y = 0; y < height; ++y) {
            rows += std::any_of(inked.begin() + y * width, inked.begin() + (y + 1) * width,
                                [](bool b) { return b; });
        }
        return rows;
    }
};

Ink inkOf(engine::SdlTextureLoader& loader, int points, const std::string& text) {
    engine::Texture2D* texture =
        loader.renderText(kFont, static_cast<float>(points), text, engine::Color3B::WHITE);
    Ink ink;
    if (!texture) {
        return ink;
    }
    SDL_Surface* surface = dynamic_cast<engine::SdlTexture*>(texture->getData())->getSurface();
    ink.width = surface->w;
    ink.height = surface->h;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            ink.inked.push_back(a >= 128);
        }
    }
    SDL_UnlockSurface(surface);
    return ink;
}

/// The share of the pixels inked by `a` or by `b` moved `dx` pixels to the right that only
/// one of them inks.
double differingShare(const Ink& a, const Ink& b, int dx) {
    int either = 0, one = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = std::min(0, dx); x < std::max(a.width, b.width + dx); ++x) {
            const bool inA = a.at(x, y), inB = b.at(x - dx, y);
            either += inA || inB;
            one += inA != inB;
        }
    }
    return either ? static_cast<double>(one) / either : 0;
}

/// The least differing share over every sideways placement of `b` on `a`.
double closestShare(const Ink& a, const Ink& b) {
    double closest = 1;
    for (int dx = -b.width; dx <= a.width; ++dx) {
        closest = std::min(closest, differingShare(a, b, dx));
    }
    return closest;
}

class CaptionFaceTest : public ::testing::Test {
protected:
    ~CaptionFaceTest() override { engine::AutoreleasePool::getInstance()->clear(); }

    /// The point size whose "x" stands kCaptionXHeight pixels high, or 0.
    int captionPoints() {
        for (int points = 6; points < 60; ++points) {
            if (inkOf(loader, points, "x").rowsInked() >= kCaptionXHeight) {
                return points;
            }
        }
        return 0;
    }

    engine::SdlTextureLoader loader;
};

TEST_F(CaptionFaceTest, LookAlikeLettersDifferInAClearShareOfTheirPixelsAtCaptionSize) {
    const int points = captionPoints();
    ASSERT_GT(points, 0) << kFont;
    const char* const pairs[][2] = {{"r", "n"}, {"e", "c"}, {"a", "o"}, {"1", "l"}};
    for (const auto& pair : pairs) {
        const Ink a = inkOf(loader, points, pair[0]);
        const Ink b = inkOf(loader, points, pair[1]);
        ASSERT_GT(a.width * b.width, 0) << pair[0] << pair[1];
        EXPECT_GE(closestShare(a, b), kClearShare)
            << pair[0] << " and " << pair[1] << " at " << points << " points";
    }
}

}  // namespace
