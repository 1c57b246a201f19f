/*
 * Checks that timeDiff() returns a minus b in milliseconds and that getCurrentTime() follows the
 * system clock.
 */
#include "net/TimeUtil.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct TimeDiffCase {
    const char* name;
    timeval a;
    timeval b;
    int expected;
};

TEST(TimeUtilTest, TimeDiffTruncatesTheMicrosecondsTowardZero) {
    // Seconds and microseconds are converted apart. In the first row 1 s gives 1000 and -999400 us
    // is cut to -999, so the result is 1, although the times are only 600 us apart.
    const TimeDiffCase cases[] = {
        {"whole milliseconds", {10, 500}, {9, 999900}, 1},
        {"under a millisecond", {10, 100}, {10, 900}, 0},
        {"negative under a millisecond", {10, 900}, {10, 100}, 0},
        {"negative", {9, 999900}, {10, 500}, -1},
        {"seconds only", {25, 0}, {20, 0}, 5000},
        {"exact milliseconds", {1, 250000}, {0, 0}, 1250},
        {"large epoch values", {1766440000, 1000}, {1766439990, 0}, 10001},
    };
    for (const TimeDiffCase& c : cases) {
        EXPECT_EQ(net::timeDiff(c.a, c.b), c.expected) << c.name;
    }
}

TEST(TimeUtilTest, CurrentTimeIsTheWallClock) {
    timeval now = net::getCurrentTime();
    auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    // Widened before the multiplication, which would overflow a 32-bit time_t.
    long long ours = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_usec;
    // The clocks are read one after the other, so up to a second of difference is allowed.
    EXPECT_NEAR(static_cast<double>(wall - ours), 0.0, 1e6);
    EXPECT_GE(now.tv_usec, 0);
    EXPECT_LT(now.tv_usec, 1000000);
    EXPECT_GE(net::timeDiff(net::getCurrentTime(), now), 0);
}

}  // namespace
