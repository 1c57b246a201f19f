/*
 * Checks that the wall clock follows the system's time until it is fixed, holds a fixed value even
 * when that is zero, and follows real time again once released.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform/Clock.h"

namespace {

TEST(ClockTest, FollowsTheRealClockUnlessFixed) {
    std::time_t before = std::time(nullptr);
    std::time_t now = engine::wallClockSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));

    engine::fixWallClock(1700000000);
    EXPECT_EQ(engine::wallClockSeconds(), 1700000000);
    engine::fixWallClock(0);
    EXPECT_EQ(engine::wallClockSeconds(), 0) << "zero is a time like any other";

    engine::releaseWallClock();
    EXPECT_GE(engine::wallClockSeconds(), before);
}

}  // namespace
