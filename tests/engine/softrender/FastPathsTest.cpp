/*
 * Holds the row paths that FastPaths hands out to the exact blend, pixel for pixel. A table pairs
 * source kinds with transforms; for each pair and row length one RowCase is built, its expected
 * pixels worked out apart from the kernels, and every available kernel set then draws that same
 * case. Two further tests pin which pairs have no path and how the set for this CPU is chosen. One
 * seeded generator runs through all the cases, so adding or moving an entry changes the pixels of
 * those after it.
 */
#include "engine/softrender/FastPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/softrender/PixelMath.h"
#include "tests/engine/softrender/ExactBlend.h"
#include "tests/engine/softrender/PixelRuns.h"

using engine::FastPaths;
using engine::RowPath;
using engine::RowSource;
using engine::SourceKind;
using engine::Transform;
using softrendertest::exactMultiplied;
using softrendertest::exactOver;

namespace {

// A pair that must have a path. The name goes into failure messages, and rowCase also picks the
// scale by it.
struct Entry {
    const char* name;
    SourceKind kind;
    Transform transform;
};

// The three picture kinds go with the same four transforms, a colour with None alone;
// AColourIsOnlyEverFilled checks that the other colour pairs find nothing.
const Entry kEntries[] = {
    {"opaque", SourceKind::Opaque, Transform::None},
    {"opaque scaled by two", SourceKind::Opaque, Transform::IntegerScale},
    {"opaque kept copy", SourceKind::Opaque, Transform::KeptCopy},
    {"opaque scaled", SourceKind::Opaque, Transform::General},
    {"alpha", SourceKind::Alpha, Transform::None},
    {"alpha scaled by four", SourceKind::Alpha, Transform::IntegerScale},
    {"alpha kept copy", SourceKind::Alpha, Transform::KeptCopy},
    {"alpha scaled", SourceKind::Alpha, Transform::General},
    {"tinted", SourceKind::Tinted, Transform::None},
    {"tinted scaled by two", SourceKind::Tinted, Transform::IntegerScale},
    {"tinted kept copy", SourceKind::Tinted, Transform::KeptCopy},
    {"tinted scaled", SourceKind::Tinted, Transform::General},
    {"colour", SourceKind::Colour, Transform::None},
};

/// One row to draw through an entry, with the pixels it must give.
struct RowCase {
    std::vector<uint32_t> picture;  // the picture's row
    std::vector<int> columns;       // a general scale's columns
    RowSource source;
    std::vector<uint32_t> under;
    std::vector<uint32_t> expected;
};

// The source points into the RowCase's own vectors and into `scratch`. Returning by value keeps
// those addresses good, since a moved vector keeps its buffer; a copied RowCase would still point
// into the one it was copied from. `scratch` is the caller's and must outlive the case.
RowCase rowCase(const Entry& entry, int count, softrendertest::PixelRuns& pixels,
                std::vector<uint32_t>& scratch) {
    RowCase c;
    c.source.scratch = scratch.data();
    c.source.factors = engine::tintFactors({255, 128, 0, 200});
    c.source.colour = engine::premultiplied(0x90FF8040);
    c.source.scaleShift = entry.name == std::string("alpha scaled by four") ? 2 : 1;
    c.source.skipped = 3;  // the target's edge cut the first drawn pixels off
    // Drawn pixel i of an integer scale reads picture pixel (3 + i) >> shift. For 10 pixels at
    // shift 1 the last one reads (3 + 9) >> 1 = 6, and the width is (13 >> 1) + 1 = 7, just
    // enough.
    const int width = entry.transform == Transform::IntegerScale
                          ? ((c.source.skipped + count) >> c.source.scaleShift) + 1
                          : count + 5;
    c.picture = pixels.premultipliedRow(width);
    // An opaque row is expected to land unblended, which equals the exact blend only when every
    // pixel is solid.
    if (entry.kind == SourceKind::Opaque) {
        for (uint32_t& pixel : c.picture) {
            pixel |= 0xFF000000;
        }
    }
    std::vector<uint32_t> drawn(count);
    for (int i = 0; i < count; ++i) {
        c.columns.push_back((i * 7 + 3) % width);  // back and forth, some twice
        drawn[i] = entry.transform == Transform::IntegerScale
                       ? c.picture[(c.source.skipped + i) >> c.source.scaleShift]
                   : entry.transform == Transform::General ? c.picture[c.columns[i]]
                                                           : c.picture[i];
    }
    c.source.pixels = c.picture.data();
    c.source.columns = c.columns.data();
    // Any values will do here: no channel of a premultiplied top exceeds its alpha, so adding the
    // (255 - alpha) / 255 share of what lies under stays within 255.
    c.under = pixels.anyRow(count);
    for (int i = 0; i < count; ++i) {
        const uint32_t top = entry.kind == SourceKind::Colour ? c.source.colour
                             : entry.kind == SourceKind::Tinted
                                 ? exactMultiplied(drawn[i], c.source.factors)
                                 : drawn[i];
        c.expected.push_back(entry.kind == SourceKind::Opaque ? top : exactOver(top, c.under[i]));
    }
    return c;
}

TEST(FastPathsTest, EveryEntryDrawsTheExactBlendOnEveryKernelSetAtEveryLength) {
    softrendertest::PixelRuns pixels(4096);
    std::vector<uint32_t> scratch(256);
    for (const Entry& entry : kEntries) {
        // Lengths 0 to 17 one by one, then 26, 35, 44, 53 and 62, all well within the scratch row.
        for (int count = 0; count <= 70; count += count < 17 ? 1 : 9) {
            const RowCase c = rowCase(entry, count, pixels, scratch);
            for (const FastPaths& paths : FastPaths::available()) {
                const RowPath row = paths.find(entry.kind, entry.transform);
                ASSERT_TRUE(row) << entry.name;
                // Each set starts from a fresh copy, since a path blends in place.
                std::vector<uint32_t> out = c.under;
                out.push_back(0x5A5A5A5A);  // past the row: left as it is
                row(out.data(), c.source, count);
                EXPECT_EQ(out.back(), 0x5A5A5A5Au)
                    << paths.kernels().name << ", " << entry.name << ", " << count << " pixels";
                out.pop_back();
                EXPECT_EQ(out, c.expected)
                    << paths.kernels().name << ", " << entry.name << ", " << count << " pixels";
            }
        }
    }
}

TEST(FastPathsTest, AColourIsOnlyEverFilled) {
    for (Transform transform : {Transform::IntegerScale, Transform::KeptCopy, Transform::General}) {
        EXPECT_FALSE(FastPaths::forThisCpu().find(SourceKind::Colour, transform));
    }
}

TEST(FastPathsTest, ThePlainKernelsComeFirstAndTheChosenAreTheFastestUnlessForced) {
    const std::vector<FastPaths>& available = FastPaths::available();
    ASSERT_FALSE(available.empty());
    EXPECT_STREQ(available.front().kernels().name, "plain");
    const char* forced = std::getenv("POPRUSH_KERNELS");
    // A variable that is set but empty counts as not set, and the last set listed is then
    // expected.
    const char* expected = forced && *forced ? forced : available.back().kernels().name;
    EXPECT_STREQ(FastPaths::forThisCpu().kernels().name, expected);
}

}  // namespace
