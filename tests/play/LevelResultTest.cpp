/*
 * Pins how a finished play is rated and stored: first the pass and star limits, then what
 * recordPlay does to a level's record and the next level's. Each row of the play table starts with
 * an empty RecordMap that put fills, recordPlay changes and get reads back, so the outcome can be
 * compared as text. bestScoreAfter and levelReachedAfter are asked about the same FinishedPlay
 * without being given the map.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/play/LevelResult.h"

namespace {

// One level's four entries, or none when the level has no record.
struct Record {
    // The tables below fill these by position, so Record{0, 8500, 9000, 2} means lock 0, last
    // 8500, best 9000 and two stars.
    int lock, last, best, stars;
    bool operator==(const Record& o) const {
        return lock == o.lock && last == o.last && best == o.best && stars == o.stars;
    }
};
using MaybeRecord = std::optional<Record>;

// A level without a record gives "none" and a record of zeros gives "0,0,0,0", so the two never
// compare equal, and a failure prints readable values.
std::string text(const MaybeRecord& r) {
    if (!r) {
        return "none";
    }
    return std::to_string(r->lock) + "," + std::to_string(r->last) + "," + std::to_string(r->best) +
           "," + std::to_string(r->stars);
}

// An empty record adds no keys, which leaves the level absent and not present with zeros.
void put(RecordMap& records, int level, const MaybeRecord& r) {
    if (r) {
        records[recordKey(level, RecordField::Lock)] = r->lock;
        records[recordKey(level, RecordField::LastScore)] = r->last;
        records[recordKey(level, RecordField::BestScore)] = r->best;
        records[recordKey(level, RecordField::Stars)] = r->stars;
    }
}

MaybeRecord get(const RecordMap& records, int level) {
    if (!hasRecord(records, level)) {
        return std::nullopt;
    }
    return Record{recordEntry(records, level, RecordField::Lock),
                  recordEntry(records, level, RecordField::LastScore),
                  recordEntry(records, level, RecordField::BestScore),
                  recordEntry(records, level, RecordField::Stars)};
}

// A pass needs more than the target, two stars need more than 1.1 times it, and three stars start
// at exactly 1.3 times it. For 8000, a score of 8800 still earns one star and 8801 earns two,
// while 10400 already earns three. With a target of 0, a score of 1 is past every limit.
TEST(LevelResultTest, StarsAndPassAtTheThresholds) {
    const struct {
        int score, target;
        bool passed;
        int stars;
    } cases[] = {
        {8000, 8000, false, 0},    {8001, 8000, true, 1},     {8800, 8000, true, 1},
        {8801, 8000, true, 2},     {10399, 8000, true, 2},    {10400, 8000, true, 3},
        {3000, 3000, false, 0},    {3301, 3000, true, 2},     {3899, 3000, true, 2},
        {3900, 3000, true, 3},     {0, 0, false, 0},          {1, 0, true, 3},
        {300001, 300000, true, 1}, {330001, 300000, true, 2}, {390000, 300000, true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPassed(c.score, c.target), c.passed) << c.score << " of " << c.target;
        // Stars are compared for passing scores only, so the 0 in a failing row is just a filler.
        if (c.passed) {
            EXPECT_EQ(starsForScore(c.score, c.target), c.stars) << c.score << " of " << c.target;
        }
    }
}

// The single-precision products agree with exact integer comparisons for every target
// the level table can hold.
TEST(LevelResultTest, StarsAgreeWithExactComparisonsUpToLargeTargets) {
    // 997 shares no factor with 10, so the targets end in every digit, and the divisions below
    // come out both whole and cut off.
    for (int target = 1; target <= 300000; target += 997) {
        for (int score : {target * 11 / 10, target * 11 / 10 + 1, target * 13 / 10 - 1,
                          target * 13 / 10, target * 13 / 10 + 1}) {
            if (score <= target) {
                continue;
            }
            // Scaling by ten keeps the limits in whole numbers. For target 998, score 1097 gives
            // 10970 against 10978 and earns one star, 1098 gives 10980 and earns two, and 1298
            // gives 12980 against 12974 and earns three.
            const int exact = 10LL * score >= 13LL * target  ? 3
                              : 10LL * score > 11LL * target ? 2
                                                             : 1;
            ASSERT_EQ(starsForScore(score, target), exact) << score << " of " << target;
        }
    }
}

TEST(LevelResultTest, RecordsBestScoreAndLevelReachedAfterAPlay) {
    const MaybeRecord none;
    const struct {
        const char* name;
        int score, target, best, level, count, reached;
        MaybeRecord before, nextBefore;
        int bestAfter;
        MaybeRecord after, nextAfter;
        int reachedAfter;
    } cases[] = {
        {"first pass opens the next level", 9000, 8000, 0, 3, 20, 3, Record{0, 0, 0, 0}, none, 9000,
         Record{0, 9000, 9000, 2}, Record{0, 0, 0, 0}, 4},
        {"a replay with fewer stars keeps the stars, stores the last score", 8500, 8000, 9000, 3,
         20, 10, Record{0, 9000, 9000, 2}, Record{0, 0, 0, 0}, 9000, Record{0, 8500, 9000, 2},
         Record{0, 0, 0, 0}, 10},
        {"a replay that beats the best raises it and the stars", 11000, 8000, 9000, 3, 20, 10,
         Record{0, 9000, 9000, 2}, Record{0, 7000, 0, 0}, 11000, Record{0, 11000, 11000, 3},
         Record{0, 7000, 0, 0}, 10},
        {"a score equal to the target fails and opens nothing", 8000, 8000, 0, 3, 20, 3,
         Record{0, 0, 0, 0}, none, 0, Record{0, 8000, 0, 0}, none, 3},
        {"a fail after a pass keeps stars and best", 9500, 10000, 10500, 3, 20, 5,
         Record{0, 10500, 10500, 1}, Record{0, 0, 0, 0}, 10500, Record{0, 9500, 10500, 1},
         Record{0, 0, 0, 0}, 5},
        {"a fail of a level never passed stores 0 stars", 100, 8000, 0, 1, 30, 1, none, none, 0,
         Record{0, 100, 0, 0}, none, 1},
        {"the last level opens nothing and keeps the level reached", 13000, 10000, 0, 20, 20, 20,
         Record{0, 0, 0, 0}, none, 13000, Record{0, 13000, 13000, 3}, none, 20},
        {"a replay of the last level with fewer stars keeps them", 10500, 10000, 13000, 20, 20, 20,
         Record{0, 13000, 13000, 3}, none, 13000, Record{0, 10500, 13000, 3}, none, 20},
        {"a fail of the last level keeps its stars", 9000, 10000, 13000, 40, 40, 40,
         Record{0, 13000, 13000, 3}, none, 13000, Record{0, 9000, 13000, 3}, none, 40},
        {"the level before the last opens it", 33000, 32000, 0, 39, 40, 39, Record{0, 0, 0, 0},
         none, 33000, Record{0, 33000, 33000, 1}, Record{0, 0, 0, 0}, 40},
        {"a pass without a record of its own makes one", 9000, 8000, 0, 2, 20, 2, none, none, 9000,
         Record{0, 9000, 9000, 2}, Record{0, 0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        RecordMap records;
        put(records, c.level, c.before);
        // The slot after the last level is filled and read too, which shows that passing level 20
        // of 20 adds no record for level 21.
        put(records, c.level + 1, c.nextBefore);
        const FinishedPlay play{c.score, c.target, c.best, c.level, c.count, c.reached};
        // Only the map changes here. The play is const, so the checks below still start from the
        // best score and level reached before it.
        recordPlay(records, play);
        EXPECT_EQ(text(get(records, c.level)), text(c.after)) << c.name;
        EXPECT_EQ(text(get(records, c.level + 1)), text(c.nextAfter)) << c.name;
        EXPECT_EQ(bestScoreAfter(play), c.bestAfter) << c.name;
        EXPECT_EQ(levelReachedAfter(play), c.reachedAfter) << c.name;
    }
}

}  // namespace
