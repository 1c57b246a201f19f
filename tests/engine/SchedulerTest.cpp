/*
 * Steps a running scene frame by frame and checks when scheduled callbacks run, when they stop,
 * and how long the scheduler keeps a target alive. Timers are set through a node or directly on
 * the Director's scheduler, under a string key that unscheduling names again. The callbacks count
 * into locals captured by reference, so those locals must outlive the last step that can still run
 * them.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"
#include "tests/harness/Harness.h"

using namespace engine;

namespace {

/// A reference-counted object that is no node, as the network library's are.
class Ticker : public Ref {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    int ticks = 0;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { h.run(Scene::create()); }
    harness::Harness h;
};

TEST_F(SchedulerTest, OneShotFiresOnceInTheFrameThatCrossesItsDelay) {
    Node* node = Node::create();
    h.scene()->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "reenable");
    // 29 frames make 29/60 = 0.483 s, just short of the delay.
    h.step(29);
    EXPECT_EQ(calls, 0);
    h.step(1);  // frame 30: 30 x 1/60 s = 0.5 s
    EXPECT_EQ(calls, 1);
    h.step(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, RepeatingTimerOnAPlainObjectFiresTenTimesPerSecond) {
    // The RefPtr keeps the object alive after the unschedule, because ticks is read once more at
    // the end.
    RefPtr<Ticker> ticker = Ticker::create();
    Director::getInstance()->getScheduler()->schedule([&ticker](float) { ++ticker->ticks; },
                                                      ticker.get(), 0.1f, "tick");
    h.advance(1.0f);
    EXPECT_EQ(ticker->ticks, 10);
    h.advance(2.0f);
    EXPECT_EQ(ticker->ticks, 30);
    Director::getInstance()->getScheduler()->unschedule("tick", ticker.get());
    h.advance(1.0f);
    EXPECT_EQ(ticker->ticks, 30);
}

TEST_F(SchedulerTest, ScheduledTargetStaysAliveUntilUnscheduled) {
    // Taken as a baseline, so that objects alive before the test cancel out.
    long before = Ref::liveCount();
    Ticker* ticker = Ticker::create();
    Director::getInstance()->getScheduler()->schedule([](float) {}, ticker, 0.1f, "tick");
    h.step(2);  // the autorelease pool has let go of its reference
    EXPECT_EQ(Ref::liveCount(), before + 1);
    Director::getInstance()->getScheduler()->unschedule("tick", ticker);
    h.step();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(SchedulerTest, RemovingANodeWithCleanupUnschedulesIt) {
    Node* node = Node::create();
    h.scene()->addChild(node);
    int updates = 0, timers = 0;
    node->schedule([&](float) { ++timers; }, 0.1f, "timer");
    node->scheduleOnce([&](float) { ++timers; }, 0.3f, "once");
    struct Counting : Node {
        int* updates;
        void update(float) override { ++*updates; }
    };
    auto* counting = new Counting();
    counting->updates = &updates;
    counting->autorelease();
    h.scene()->addChild(counting);
    counting->scheduleUpdate();
    h.step(3);
    EXPECT_EQ(updates, 3);
    node->removeFromParent();
    counting->removeFromParent();
    // Three frames are 0.05 s, less than either delay, so both timers were still pending when the
    // node went; the second that follows would have fired them.
    int timersAtRemoval = timers;
    h.advance(1.0f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(timers, timersAtRemoval);
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringTheFrame) {
    Node* node = Node::create();
    h.scene()->addChild(node);
    int chained = 0;
    node->scheduleOnce(
        [&](float) {
            // Runs at about 0.1 s, so "second" falls due near 0.2 s, and "never" is cancelled long
            // before its 0.5 s. If the cancel failed, the last check would see 101 instead of 1.
            node->scheduleOnce([&](float) { ++chained; }, 0.1f, "second");
            node->unschedule("never");
        },
        0.1f, "first");
    node->scheduleOnce([&](float) { chained += 100; }, 0.5f, "never");
    h.advance(0.3f);
    EXPECT_EQ(chained, 1);
    h.advance(1.0f);
    EXPECT_EQ(chained, 1);
}

}  // namespace
