/*
 * Checks that a tick source calls its owners at their interval on the engine's frames, and stops
 * doing so when told to or when it is destroyed. The director is a shared instance, so the fixture
 * resets it before and after each test. Time moves only through run, which makes the counts exact.
 */
#include "net/engine/EngineTickSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/director/Director.h"

using net::EngineTickSource;

namespace {

class EngineTickSourceTest : public ::testing::Test {
protected:
    EngineTickSourceTest() { director()->reset(); }
    ~EngineTickSourceTest() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Steps the director through `seconds` in frames of 1/60 s.
    static void run(float seconds) {
        // Adding a half rounds to the nearest frame, so 0.2 s gives 12 frames even when the
        // product falls just under 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            director()->stepFrame(1.0f / 60);
        }
    }
};

}  // namespace

TEST_F(EngineTickSourceTest, CallsEveryIntervalUntilStopped) {
    EngineTickSource ticks;
    int first = 0;
    int second = 0;
    ticks.start(&first, 0.1f, [&](float) { ++first; });
    ticks.start(&second, 0.1f, [&](float) { ++second; });
    run(1.0f);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 10);
    ticks.stop(&first);
    run(1.0f);
    EXPECT_EQ(first, 10) << "stopped owners get no further call";
    EXPECT_EQ(second, 20) << "other owners go on";
}

TEST_F(EngineTickSourceTest, StartAgainReplacesTheEarlierCall) {
    EngineTickSource ticks;
    int old = 0;
    int replaced = 0;
    ticks.start(&old, 0.1f, [&](float) { ++old; });
    // The address of old is the owner's key, and using it twice is what makes this a replacement.
    ticks.start(&old, 0.1f, [&](float) { ++replaced; });
    run(0.5f);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(replaced, 5);
}

TEST_F(EngineTickSourceTest, DestroyedSourceLeavesNoTimerBehind) {
    int calls = 0;
    {
        EngineTickSource ticks;
        ticks.start(&calls, 0.1f, [&](float) { ++calls; });
        run(0.2f);
    }
    run(1.0f);
    EXPECT_EQ(calls, 2);
}
