/*
 * Checks the life cycle of net::Thread with one subclass that records its run and one that loops
 * until it is told to stop. Each successful start() is paired with a wait(), so the body has ended
 * before the thread object goes out of scope.
 */
#include "net/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

// Records which thread ran the body.
class RecordingThread : public net::Thread {
public:
    void run() override {
        m_runner = pthread_self();
        m_runs.fetch_add(1);
    }
    // Not atomic, so it may be read only after wait() has returned.
    pthread_t m_runner{};
    std::atomic<int> m_runs{0};
};

// Loops until stop() is called, the way the library's workers do.
class LoopingThread : public net::Thread {
public:
    void run() override {
        while (m_running.load()) {
            m_loops.fetch_add(1);
        }
    }
    void stop() override { m_running.store(false); }
    // Set here and not in run(), so a stop() that comes before the body begins is not overwritten.
    std::atomic<bool> m_running{true};
    std::atomic<long> m_loops{0};
};

TEST(ThreadTest, RunsTheBodyOnItsOwnThreadAndJoins) {
    RecordingThread thread;
    ASSERT_EQ(thread.start(), 0);
    EXPECT_EQ(thread.wait(), 0);
    EXPECT_EQ(thread.m_runs.load(), 1);
    EXPECT_FALSE(pthread_equal(thread.m_runner, pthread_self()));
}

TEST(ThreadTest, WaitWithoutStartOrTwiceReturnsAtOnce) {
    RecordingThread never;
    EXPECT_EQ(never.wait(), 0);
    EXPECT_EQ(never.m_runs.load(), 0);

    RecordingThread once;
    ASSERT_EQ(once.start(), 0);
    EXPECT_EQ(once.wait(), 0);
    EXPECT_EQ(once.wait(), 0) << "a second wait must not join a dead handle";
}

TEST(ThreadTest, StartIsRefusedUntilTheEarlierThreadIsWaitedFor) {
    RecordingThread thread;
    ASSERT_EQ(thread.start(), 0);
    // The short body may have ended by now. The refusal must last until wait() all the same, or
    // the result would depend on timing.
    EXPECT_EQ(thread.start(), EBUSY);
    ASSERT_EQ(thread.wait(), 0);
    ASSERT_EQ(thread.start(), 0);
    ASSERT_EQ(thread.wait(), 0);
    EXPECT_EQ(thread.m_runs.load(), 2);
}

TEST(ThreadTest, StopEndsALoopingBody) {
    LoopingThread thread;
    ASSERT_EQ(thread.start(), 0);
    // Waits for the first loop, so that stop() is tested on a body that is really running.
    while (thread.m_loops.load() == 0) {
    }
    thread.stop();
    EXPECT_EQ(thread.wait(), 0);
}

TEST(ThreadTest, BaseBodyReturnsAtOnce) {
    net::Thread thread;
    ASSERT_EQ(thread.start(), 0);
    EXPECT_EQ(thread.wait(), 0);
}

}  // namespace
