#include "net/ManualTickSource.h"

#include <gtest/gtest.h>

using namespace net;

TEST(ManualTickSourceTest, CallsOncePerElapsedInterval) {
    ManualTickSource ticks;
    int calls = 0;
    ticks.start(&calls, 0.1f, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.1f);
        ++calls;
    });
    ticks.advance(0.05f);
    EXPECT_EQ(calls, 0);
    ticks.advance(0.05f);
    EXPECT_EQ(calls, 1);
    ticks.advance(0.25f);  // two whole intervals, and half of one kept for later
    EXPECT_EQ(calls, 3);
    ticks.advance(0.05f);
    EXPECT_EQ(calls, 4);
}

TEST(ManualTickSourceTest, CallsMayStopAndStartRegistrations) {
    ManualTickSource ticks;
    int first = 0;
    int second = 0;
    int late = 0;
    ticks.start(&first, 0.1f, [&](float) {
        ++first;
        ticks.stop(&second);  // as an owner would when it is destroyed inside a tick
        ticks.start(&late, 0.1f, [&](float) { ++late; });
    });
    ticks.start(&second, 0.1f, [&](float) { ++second; });
    ticks.advance(0.3f);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0) << "a registration made during advance starts counting afterwards";
    EXPECT_EQ(ticks.count(), 2);
    ticks.stop(&first);
    ticks.stop(&first);  // stopping twice is harmless
    ticks.advance(0.1f);
    EXPECT_EQ(late, 1);
}
