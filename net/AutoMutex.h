#pragma once

#include "net/Mutex.h"

namespace net {

/// Holds a Mutex for the life of a scope. When the calling thread already holds
/// the mutex the scope takes nothing and releases nothing, so nested scopes on
/// one thread do not deadlock; the outermost holder releases.
class AutoMutex {
public:
    /// Locks *mutex unless the calling thread owns it already; the mutex must
    /// outlive the scope.
    explicit AutoMutex(Mutex* mutex);
    AutoMutex(const AutoMutex&) = delete;
    AutoMutex& operator=(const AutoMutex&) = delete;
    /// Unlocks only when this scope did the locking.
    virtual ~AutoMutex();

private:
    Mutex& m_mutex;
    bool m_acquired = false;
};

}  // namespace net
