/*
 * Checks that a scope guard holds its mutex until the scope ends and leaves alone a mutex its own
 * thread already holds. A second thread serves as the witness, because a thread that owns the
 * mutex cannot judge by itself whether others are kept out.
 */
#include "net/AutoMutex.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <thread>

#include "net/Mutex.h"

namespace {

// True when another thread cannot take the mutex at this moment.
bool heldAgainstOthers(net::Mutex& mutex) {
    // tryLock returns at once, so a held mutex does not block the probe. The probe unlocks in the
    // thread that locked, and the join below makes the result safe to read.
    bool taken = false;
    std::thread other([&] {
        taken = mutex.tryLock();
        if (taken) {
            mutex.unlock();
        }
    });
    other.join();
    return !taken;
}

TEST(AutoMutexTest, LocksForTheScopeAndReleasesAfterIt) {
    net::Mutex mutex;
    {
        net::AutoMutex scope(&mutex);
        EXPECT_TRUE(pthread_equal(mutex.getThreadId(), pthread_self()));
        EXPECT_TRUE(heldAgainstOthers(mutex));
    }
    // Releasing also resets the recorded owner, which a zero-initialised id stands for here.
    EXPECT_EQ(mutex.getThreadId(), pthread_t{});
    EXPECT_FALSE(heldAgainstOthers(mutex));
}

TEST(AutoMutexTest, ScopeInsideAnExplicitLockTakesAndReleasesNothing) {
    net::Mutex mutex;
    mutex.lock();
    { net::AutoMutex scope(&mutex); }  // would block for ever if it locked again
    // The inner scope has ended, yet the explicit lock must still be held, because the scope did
    // not take it.
    EXPECT_TRUE(pthread_equal(mutex.getThreadId(), pthread_self()));
    EXPECT_TRUE(heldAgainstOthers(mutex));
    mutex.unlock();
}

TEST(AutoMutexTest, NestedScopesReleaseAtTheOutermost) {
    net::Mutex mutex;
    {
        net::AutoMutex outer(&mutex);
        {
            net::AutoMutex inner(&mutex);
            net::AutoMutex innermost(&mutex);
        }
        // Two inner scopes have ended by now; the mutex goes free with the outer one, which took
        // it.
        EXPECT_TRUE(heldAgainstOthers(mutex));
    }
    EXPECT_FALSE(heldAgainstOthers(mutex));
}

TEST(AutoMutexTest, WaitsForAnotherThreadsHold) {
    net::Mutex mutex;
    std::atomic<bool> entered{false};
    mutex.lock();
    std::thread other([&] {
        net::AutoMutex scope(&mutex);
        entered.store(true);
    });
    // Gives the other thread time to reach the lock. If it starts later than this, the check below
    // still passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load()) << "the scope must not take a mutex another thread holds";
    // Must come before the join, which would otherwise wait for a thread that is itself waiting
    // for this mutex.
    mutex.unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

}  // namespace
