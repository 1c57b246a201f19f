/*
 * Checks that the mutex excludes other threads and reports the thread that holds it. Tests of
 * contention use a helper whose thread takes the lock and keeps it until the helper is destroyed,
 * so the test thread can probe a mutex known to be held.
 */
#include "net/Mutex.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Holds the mutex on a thread of its own until released.
class OtherHolder {
public:
    // Returns only once the lock is held. The id is stored before m_holding is set, so id() is
    // valid as soon as construction ends.
    explicit OtherHolder(net::Mutex& mutex)
        : m_thread([this, &mutex] {
              mutex.lock();
              m_id.store(pthread_self());
              m_holding.store(true);
              while (!m_release.load()) {
                  std::this_thread::yield();
              }
              mutex.unlock();
          }) {
        while (!m_holding.load()) {
            std::this_thread::yield();
        }
    }
    ~OtherHolder() {
        // The flag must be set before the join, or the thread would spin on it and the join would
        // never return.
        m_release.store(true);
        m_thread.join();
    }
    pthread_t id() const { return m_id.load(); }

private:
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    std::atomic<pthread_t> m_id{};
    // Declared last, because members are initialised in this order and the thread reads the
    // atomics as soon as it starts.
    std::thread m_thread;
};

TEST(MutexTest, RecordsTheOwnerWhileHeld) {
    net::Mutex mutex;
    EXPECT_EQ(mutex.getThreadId(), pthread_t{});
    mutex.lock();
    EXPECT_TRUE(pthread_equal(mutex.getThreadId(), pthread_self()));
    EXPECT_EQ(mutex.unlock(), 0);
    EXPECT_EQ(mutex.getThreadId(), pthread_t{});

    ASSERT_TRUE(mutex.tryLock());
    EXPECT_TRUE(pthread_equal(mutex.getThreadId(), pthread_self()));
    EXPECT_EQ(mutex.unlock(), 0);
}

TEST(MutexTest, TryLockOnAMutexHeldElsewhereFailsAndKeepsTheOwner) {
    net::Mutex mutex;
    {
        OtherHolder holder(mutex);
        EXPECT_FALSE(mutex.tryLock());
        EXPECT_TRUE(pthread_equal(mutex.getThreadId(), holder.id()));
    }
    EXPECT_EQ(mutex.getThreadId(), pthread_t{});
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
}

TEST(MutexTest, ExcludesOtherThreads) {
    net::Mutex mutex;
    long counter = 0;  // guarded by mutex only; the thread sanitizer checks it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                mutex.lock();
                ++counter;
                mutex.unlock();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 80000);
}

}  // namespace
