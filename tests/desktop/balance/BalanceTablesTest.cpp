/*
 * Checks the steps of a balance run's bookkeeping in memory, without starting the game: planning
 * the plays, writing and reading a play's row, and condensing rows into level summaries. Hand-made
 * rows with round numbers keep the expected values easy to work out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/PlayRow.h"
#include "desktop/balance/BalancePlan.h"
#include "desktop/balance/BalanceSummary.h"

namespace {

// The score also serves as the play's number in the seed and sets the tally by whole division:
// mode 2, level 17, score 123 give seed 21700123 and tally 12, 6, 3.
PlayRow rowOf(int mode, int level, const char* bot, int score, int stars) {
    PlayRow row;
    row.play = {mode, level, bot, playSeed(mode, level, score)};
    row.target = 100;
    row.colours = 5;
    row.score = score;
    row.stars = stars;
    row.passed = stars > 0;
    row.tally = {score / 10, score / 20, 3};
    row.deadSeconds = stars == 0 ? 12.5 : 0;
    return row;
}

TEST(BalanceTablesTest, APlayRowReadsBackAsWritten) {
    PlayRow row = rowOf(2, 17, "player", 123, 2);
    // Written with two decimals, this becomes 4.68, so the row read back is compared as text and
    // not by value.
    row.deadSeconds = 4.6833;
    const std::string line = toCsvLine(row);
    EXPECT_EQ(line, "2,17,player,21700123,100,123,2,1,12,6,3,5,4.68");
    PlayRow back;
    ASSERT_TRUE(fromCsvLine(line, back));
    EXPECT_EQ(toCsvLine(back), line);
    // In turn: an empty line, a field short, an unknown bot, a stray letter in a whole number and
    // in a decimal, and a field too many.
    for (const char* bad : {"", "2,17,player,21700123,100,123,2,1,12,6,3,5",
                            "2,17,nobody,21700123,100,123,2,1,12,6,3,5,0.00",
                            "2,17,player,21700123,100,12x,2,1,12,6,3,5,0.00",
                            "2,17,player,21700123,100,123,2,1,12,6,3,5,1.5s",
                            "2,17,player,21700123,100,123,2,1,12,6,3,5,0.00,9"}) {
        EXPECT_FALSE(fromCsvLine(bad, back)) << bad;
    }
}

TEST(BalanceTablesTest, QuantilesInterpolateBetweenNeighbours) {
    struct Case {
        std::vector<double> sorted;
        double q;
        double expected;
    };
    // The position is q * (n - 1): for four values and q 0.25 it is 0.75, three quarters of the
    // way from 1 to 2. An empty list gives 0.
    const Case cases[] = {
        {{}, 0.5, 0},         {{4}, 0.9, 4},        {{1, 3}, 0.5, 2}, {{1, 2, 3, 4}, 0.25, 1.75},
        {{1, 2, 3, 4}, 0, 1}, {{1, 2, 3, 4}, 1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(quantile(c.sorted, c.q), c.expected)
            << c.sorted.size() << " values, q " << c.q;
    }
}

TEST(BalanceTablesTest, ALevelSummaryCountsPassesStarsAndTheSpreadOfScoreOverTarget) {
    // The greedy scores are out of order on purpose of the quantiles: over target 100 they sort to
    // 0.9, 1.05, 1.2 and 1.4, with the median halfway between the middle two. Another bot or level
    // starts a group of its own.
    const std::vector<PlayRow> rows = {
        rowOf(1, 1, "greedy", 90, 0),  rowOf(1, 1, "greedy", 105, 1), rowOf(1, 1, "greedy", 140, 3),
        rowOf(1, 1, "greedy", 120, 2), rowOf(1, 1, "player", 50, 0),  rowOf(1, 2, "greedy", 200, 3),
    };
    std::vector<LevelSummary> summaries = summarise(rows);
    ASSERT_EQ(summaries.size(), 3u);
    const LevelSummary& s = summaries[0];
    EXPECT_EQ(s.plays, 4);
    EXPECT_DOUBLE_EQ(s.passRate, 0.75);
    // Indexed by the number of stars, so the first entry counts the failed plays.
    EXPECT_EQ(s.stars, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(s.ratioMin, 0.9);
    EXPECT_DOUBLE_EQ(s.ratioMedian, 1.125);
    EXPECT_DOUBLE_EQ(s.ratioMax, 1.4);
    EXPECT_DOUBLE_EQ(s.meanScore, 113.75);
    EXPECT_DOUBLE_EQ(s.meanDeadSeconds, 12.5 / 4);
    EXPECT_EQ(toCsvLine(s),
              "1,1,greedy,100,5,4,0.7500,1,1,1,1,0.9000,0.9450,1.0125,1.1250,1.2500,1.3400,1.4000,"
              "113.8,3.12");
    EXPECT_EQ(summaries[1].policy, "player");
    EXPECT_EQ(summaries[2].level, 2);
}

std::string keyOf(const PlannedPlay& play) {
    return std::to_string(play.mode) + "," + std::to_string(play.level) + "," + play.policy + "," +
           std::to_string(play.seed);
}

// The seed varies fastest, then the bot, then the level.
TEST(BalanceTablesTest, ThePlanListsEveryLevelBotAndSeedInTableOrder) {
    Options all;
    all.plays = 2;
    std::vector<PlannedPlay> plan = balancePlan(all);
    ASSERT_EQ(plan.size(), 90u * 2 * 2);
    EXPECT_EQ(keyOf(plan[0]), "1,1,greedy,10100000");
    EXPECT_EQ(keyOf(plan[1]), "1,1,greedy,10100001");
    EXPECT_EQ(keyOf(plan[2]), "1,1,player,10100000");
    EXPECT_EQ(keyOf(plan.back()), "3,40,player,34000001");

    Options narrowed;
    narrowed.plays = 3;
    narrowed.mode = 2;
    narrowed.level = 30;
    narrowed.policy = "player";
    plan = balancePlan(narrowed);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[2].seed, 23000002);
}

}  // namespace
