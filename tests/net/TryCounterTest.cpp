#include "net/netfetch/TryCounter.h"

#include <gtest/gtest.h>

#include <vector>

using net::TryCounter;

// The pause after each try of a run: doubling from the first while the tries get no further,
// never above 8 s unless the first pause is longer, and none after a try that got further.
TEST(TryCounterTest, PauseDoublesUpToEightSecondsAndEndsWithATryThatGotFurther) {
    struct Row {
        const char* name;
        int firstMs;
        std::vector<long long> reachedEachTry;  // the bytes the file holds after each try
        std::vector<int> pausesMs;              // the pause after each try
    } rows[] = {
        {"the default", 500, {0, 0, 0, 0, 0, 0}, {500, 1000, 2000, 4000, 8000, 8000}},
        {"a first pause above the cap", 10000, {0, 0, 0}, {10000, 10000, 10000}},
        {"no pause at all", 0, {0, 0}, {0, 0}},
        {"a try that got further starts again",
         500,
         {0, 0, 700, 700, 700},
         {500, 1000, 0, 500, 1000}},
    };
    for (const Row& row : rows) {
        TryCounter tries(0);
        for (size_t i = 0; i < row.reachedEachTry.size(); ++i) {
            tries.reached(row.reachedEachTry[i]);
            tries.end(TryCounter::End::Closed, 10);
            EXPECT_EQ(tries.pauseMs(row.firstMs), row.pausesMs[i]) << row.name << ", try " << i;
        }
    }
}
