/*
 * Checks the pure rules that the bots decide by: which groups can be popped, which is largest, how
 * long a reaction lasts and when a prop is wanted. Boards are drawn as strings with the top row
 * first, while cells count rows from the bottom, so the last string is row 0. Expected groups and
 * picks depend on the scan order, which goes along row 0 from the left and then up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/bots/BotRules.h"
#include "tests/harness/BoardDrawing.h"

namespace {

using harness::boardOf;

// Keeps the order of the groups and of the cells inside them, so a comparison of the texts also
// checks the order of the search.
std::string text(const std::vector<std::vector<CellPos>>& groups) {
    std::string out;
    for (const std::vector<CellPos>& group : groups) {
        out += "[";
        for (CellPos p : group) {
            out += "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
        }
        out += "]";
    }
    return out;
}

TEST(BotRulesTest, PoppableGroupsAreThoseOfThreeOrMoreInScanOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string groups;
    };
    // In the bending group the search climbs column 0 before it turns right: (0,0), (1,0), (2,0),
    // then (0,1). That order is part of the expected text.
    const Case cases[] = {
        {"pairs are no group", {"1221", "2112", "1221"}, ""},
        {"one group, found from its lowest left cell", {"111", "232"}, "[(1,0)(1,1)(1,2)]"},
        {"two groups, the lower one first", {"2223", "1113"}, "[(0,0)(0,1)(0,2)][(1,0)(1,1)(1,2)]"},
        {"a group that bends is one group", {"31", "31", "33"}, "[(0,0)(1,0)(2,0)(0,1)]"},
        {"marked tiles join no group", {"9x9", "121"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(poppableGroups(boardOf(c.rows))), c.groups) << c.name;
    }
}

TEST(BotRulesTest, LargestGroupIsTheFirstMetOfTheLargest) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::optional<CellPos> expected;
    };
    // In the first row the three 3s are met first, at (0,3), but the four 2s from (1,0) are more.
    // In the tie three groups have three tiles each, and the one that reaches row 0 is met first.
    const Case cases[] = {
        {"the larger of two", {"1123", "2223", "1413"}, CellPos{1, 0}},
        {"a group that bends", {"3121", "3222", "3331"}, CellPos{0, 0}},
        {"ties go to the first found", {"1112", "3332", "4562"}, CellPos{0, 3}},
        {"none when every group is too small", {"1221", "2112", "1221"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<CellPos> pick = largestGroup(boardOf(c.rows));
        // Stops here on a mismatch, so `c.expected` is not read below when it holds nothing.
        ASSERT_EQ(pick.has_value(), c.expected.has_value()) << c.name;
        if (pick) {
            EXPECT_EQ(*pick, *c.expected)
                << c.name << ": row " << pick->row << " col " << pick->col;
        }
    }
}

TEST(BotRulesTest, ReactionTimesSpanThreeTenthsToOneAndAFifthSeconds) {
    // The span is 0.3 + 0.9*unit, so the middle gives 0.3 + 0.45 = 0.75.
    EXPECT_DOUBLE_EQ(reactionSeconds(0.0), 0.3);
    EXPECT_DOUBLE_EQ(reactionSeconds(0.5), 0.75);
    // The largest random number must still map below 1. Turned directly into a double it rounds up
    // to 2^64, and dividing that by 2^64 would give 1 and the excluded 1.2 s.
    EXPECT_LT(reactionSeconds(unitOf(~0ull)), 1.2);
    EXPECT_DOUBLE_EQ(unitOf(0), 0.0);
    EXPECT_DOUBLE_EQ(unitOf(1ull << 63), 0.5);
}

TEST(BotRulesTest, PropsArePressedOnceWhenAPlayerWouldReachForThem) {
    struct Case {
        const char* name;
        float secondsLeft;
        bool boardHasGroup;
        bool used;
        bool time;
        bool colour;
    };
    // Both limits are strict: exactly 15 s or 5 s left does not trigger the prop. A board without
    // a group wants the colour prop at any time, and a used prop is refused whatever else holds.
    const Case cases[] = {
        {"a fresh level with groups", 30, true, false, false, false},
        {"a board without a group", 29, false, false, false, true},
        {"past half the clock", 14.9f, true, false, false, true},
        {"exactly half", 15, true, false, false, false},
        {"under five seconds", 4.9f, true, false, true, true},
        {"exactly five", 5, true, false, false, true},
        {"used already", 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wantsTimeProp(c.secondsLeft, c.used), c.time) << c.name;
        EXPECT_EQ(wantsColourProp(c.secondsLeft, c.boardHasGroup, c.used), c.colour) << c.name;
    }
}

}  // namespace
