#pragma once

#include <pthread.h>

#include <atomic>

namespace net {

/// A non-recursive POSIX mutex that records which thread holds it. The owner is
/// read without the lock (by AutoMutex), so it is atomic; a thread sees its own
/// id there only while it really holds the mutex.
class Mutex {
public:
    Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    virtual ~Mutex();

    /// Blocks until the mutex is acquired, then records the caller as owner.
    /// Locking twice from one thread deadlocks; use AutoMutex for re-entry.
    void lock();
    /// Returns true and records the caller as owner when the mutex was free;
    /// returns false and leaves the owner unchanged otherwise.
    bool tryLock();
    /// Clears the owner, then releases the mutex; returns pthread_mutex_unlock's result.
    int unlock();
    /// Returns the owning thread, or 0 (pthread_t{}) when nobody holds the mutex.
    pthread_t getThreadId() const;

private:
    std::atomic<pthread_t> m_owner{pthread_t{}};
    pthread_mutex_t m_mutex;
};

}  // namespace net
