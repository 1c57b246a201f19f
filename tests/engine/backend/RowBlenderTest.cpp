/*
 * Holds the blenders from RowBlender::available() to exactly rounded results for over(), then
 * compares them with the first one, named plain, bit for bit on random rows of 0 to 41 pixels.
 * Small tables fix the results of premultiplied(), tintFactors() and premultiply(). Pixels are
 * 32-bit with alpha in the top byte, and blending expects the source to be premultiplied, so the
 * test data is built to respect that.
 */
#include "engine/backend/sdl/RowBlender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using engine::premultiplied;
using engine::RowBlender;
using engine::tintFactors;

namespace {

// A shift of 24 picks the alpha, and 16, 8 and 0 pick the colours below it.
Uint32 channel(Uint32 pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

/// `top` over `under` channel by channel in exact arithmetic, each rounded to the nearest.
Uint32 exactOver(Uint32 top, Uint32 under) {
    // The top is premultiplied already, so only the pixel beneath is scaled, by the share the top
    // leaves uncovered. With top alpha 128, a channel of 64 over 255 gives 64 + 255 * 127 / 255 =
    // 191.
    const double rest = (255 - channel(top, 24)) / 255.0;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The sum stays within 255 only while each top channel is at most the top alpha; a larger
        // one could carry into the next channel.
        out |= static_cast<Uint32>(channel(top, shift) + std::lround(channel(under, shift) * rest))
               << shift;
    }
    return out;
}

TEST(RowBlenderTest, OverIsThePremultipliedBlendRoundedToTheNearest) {
    // Premultiplied tops of every kind of alpha over a spread of target pixels, in rows long
    // enough for every vector width and its leftover pixels.
    std::vector<Uint32> tops, unders;
    for (Uint32 alpha : {0u, 1u, 37u, 128u, 200u, 254u, 255u}) {
        // Eighteen steps for each of seven alphas make one row of 126 pixels.
        for (Uint32 under = 0; under <= 255; under += 15) {
            Uint32 colour = alpha * under / 255;  // at most the alpha
            // For alpha 200 and under 120 the channels are 200, 94, 106 and 100, none above the
            // alpha.
            tops.push_back(alpha << 24 | colour << 16 | (alpha - colour) << 8 | alpha / 2);
            unders.push_back(under << 24 | under << 16 | (255 - under) << 8 | under / 3);
        }
    }
    for (const RowBlender* blender : RowBlender::available()) {
        // Blending overwrites the target row, so each blender starts from a fresh copy.
        std::vector<Uint32> out = unders;
        blender->over(out.data(), tops.data(), static_cast<int>(tops.size()));
        for (size_t i = 0; i < tops.size(); ++i) {
            ASSERT_EQ(out[i], exactOver(tops[i], unders[i]))
                << blender->name << ": " << std::hex << tops[i] << " over " << unders[i];
        }
    }
}

TEST(RowBlenderTest, EverySimdBlenderGivesThePlainBlendersPixels) {
    // The fixed seed draws the same pixels on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    // Clear and solid pixels come in runs, as in the sheet, with anything between them.
    int kind = 0, runLeft = 0;
    auto pixel = [&]() {
        // The counter drops even when the test succeeds and is then drawn again, so a draw of n
        // makes a run of n + 1 pixels, from 1 to 12.
        if (runLeft-- == 0) {
            kind = static_cast<int>(random() % 3);
            runLeft = static_cast<int>(random() % 12);
        }
        Uint32 argb = static_cast<Uint32>(random());
        // All three kinds are valid premultiplied pixels: clear, solid with a random colour, and a
        // random pixel passed through premultiplied().
        return kind == 0 ? Uint32{0} : kind == 1 ? argb | 0xFF000000 : premultiplied(argb);
    };
    const SDL_Color tints[] = {{255, 255, 255, 255},
                               {120, 120, 120, 255},
                               {255, 128, 0, 200},
                               {255, 255, 255, 1},
                               {3, 250, 77, 90}};
    const std::vector<const RowBlender*> blenders = RowBlender::available();
    // The loops below take the first blender as the reference, so its identity is settled before
    // they run.
    ASSERT_EQ(std::string(blenders.front()->name), "plain");
    // These lengths include the empty row and each possible remainder after blocks of 4, 8 or 16
    // pixels.
    for (int count = 0; count <= 41; ++count) {
        std::vector<Uint32> in(count), under(count);
        for (int i = 0; i < count; ++i) {
            in[i] = pixel();
            under[i] = static_cast<Uint32>(random());
        }
        const Uint32 colour = pixel();
        std::vector<Uint32> straight(count);
        for (int i = 0; i < count; ++i) {
            // Indexes 0, 3, 6 and so on are forced solid while the others keep a random alpha, so
            // the row of one pixel is opaque.
            straight[i] = static_cast<Uint32>(random()) | (i % 3 ? 0 : 0xFF000000);
        }
        for (bool abgr : {false, true}) {
            std::vector<Uint32> plainOut(count), out(count);
            bool plainOpaque =
                blenders.front()->premultiply(plainOut.data(), straight.data(), count, abgr);
            for (const RowBlender* blender : blenders) {
                bool opaque = blender->premultiply(out.data(), straight.data(), count, abgr);
                std::string name = std::string(blender->name) + ", " + std::to_string(count) +
                                   " pixels premultiplied" + (abgr ? " from ABGR" : "");
                EXPECT_EQ(out, plainOut) << name;
                EXPECT_EQ(opaque, plainOpaque) << name;
            }
        }
        for (const SDL_Color& tint : tints) {
            std::vector<Uint32> plainOver = under, plainTinted = under, plainColour = under;
            blenders.front()->over(plainOver.data(), in.data(), count);
            blenders.front()->overTinted(plainTinted.data(), in.data(), count, tintFactors(tint));
            blenders.front()->overColour(plainColour.data(), count, colour);
            for (const RowBlender* blender : blenders) {
                std::vector<Uint32> over = under, tinted = under, coloured = under;
                blender->over(over.data(), in.data(), count);
                blender->overTinted(tinted.data(), in.data(), count, tintFactors(tint));
                blender->overColour(coloured.data(), count, colour);
                std::string name = std::string(blender->name) + ", " + std::to_string(count) +
                                   " pixels, alpha " + std::to_string(tint.a);
                EXPECT_EQ(over, plainOver) << name;
                EXPECT_EQ(tinted, plainTinted) << name;
                EXPECT_EQ(coloured, plainColour) << name;
            }
        }
    }
}

TEST(RowBlenderTest, TintsAndPremultipliedPixelsScaleEachChannelRounded) {
    struct Case {
        const char* name;
        Uint32 got, expected;
    };
    // Each colour becomes colour * alpha / 255, rounded. In 0x80FF4000 the alpha is 128, so 255
    // becomes 128 (0x80) and 64 becomes 32.1, stored as 0x20. In the faded tint, 128 * 128 / 255 =
    // 64.25 gives 0x40.
    const Case cases[] = {
        {"half-transparent orange premultiplied", premultiplied(0x80FF4000), 0x80802000},
        {"solid stays as it is", premultiplied(0xFF123456), 0xFF123456},
        {"clear has no colour", premultiplied(0x00FFFFFF), 0},
        {"a plain tint multiplies by one", tintFactors({255, 255, 255, 255}), 0xFFFFFFFF},
        {"a grey tint darkens the colours only", tintFactors({120, 120, 120, 255}), 0xFF787878},
        {"a faded tint scales its colour by its alpha", tintFactors({255, 128, 0, 128}),
         0x80804000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name << std::hex << ": " << c.got;
    }
}

TEST(RowBlenderTest, PremultiplyingARowTellsWhetherItIsOpaque) {
    struct Case {
        const char* name;
        std::vector<Uint32> in;
        bool abgr;
        std::vector<Uint32> out;
        bool opaque;
    };
    // Thirteen pixels leave a remainder after blocks of 4 or 8, and the clear pixel at index 9
    // lies beyond the first eight, so the opaque flag must take later pixels into account.
    const std::vector<Uint32> solid(13, 0xFF123456);
    std::vector<Uint32> oneClear = solid;
    oneClear[9] = 0x00FFFFFF;
    std::vector<Uint32> clearedOut = solid;
    clearedOut[9] = 0;
    // With abgr set, red and blue trade places: 0xFF563412 becomes 0xFF123456, and 0x80FF4000,
    // read as blue 255, green 64 and red 0, becomes 0x80002080. An empty row counts as opaque
    // because no pixel in it is transparent.
    const Case cases[] = {
        {"all solid", solid, false, solid, true},
        {"one clear pixel among them", oneClear, false, clearedOut, false},
        {"red and blue the other way round",
         {0x80FF4000, 0xFF563412},
         true,
         {0x80002080, 0xFF123456},
         false},
        {"an empty row", {}, false, {}, true},
    };
    for (const RowBlender* blender : RowBlender::available()) {
        for (const Case& c : cases) {
            // For the empty row data() may be null, so premultiply() must cope with null pointers
            // at length 0.
            std::vector<Uint32> out(c.in.size());
            bool opaque = blender->premultiply(out.data(), c.in.data(),
                                               static_cast<int>(c.in.size()), c.abgr);
            EXPECT_EQ(out, c.out) << blender->name << ", " << c.name;
            EXPECT_EQ(opaque, c.opaque) << blender->name << ", " << c.name;
        }
    }
}

}  // namespace
