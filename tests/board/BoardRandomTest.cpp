/*
 * Pins the board's random source to the C library's 48-bit generator, draw by draw from equal
 * seeds, and checks the bounds of the picks made from it.
 */
#include "game/board/BoardRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The C library's generator is process-wide; this test is its only user in the suite.
TEST(BoardRandomTest, DrawsWhatTheCLibrarysGeneratorDrawsFromTheSameSeed) {
    // Zero, a negative seed and the largest 32-bit signed value stand beside an ordinary one.
    for (long seed : {0L, 1L, 1767225600L, -5L, 0x7FFFFFFFL}) {
        srand48(seed);
        BoardRandom random(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(random.next(), lrand48()) << "seed " << seed << " draw " << i;
        }
    }
}

// Colours and variants include both ends of their range; unit() may return 0 but not 1.
TEST(BoardRandomTest, PicksStayInTheirRanges) {
    BoardRandom random(42);
    for (int i = 0; i < 2000; ++i) {
        const int colour = random.colour(5);
        ASSERT_GE(colour, 1);
        ASSERT_LE(colour, 5);
        const int variant = random.artVariant();
        ASSERT_GE(variant, 1);
        ASSERT_LE(variant, 4);
        const double unit = random.unit();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
    }
}

}  // namespace
