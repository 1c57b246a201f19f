#pragma once

#include <pthread.h>

namespace net {

/// A POSIX thread whose body is the virtual run(). The destructor neither stops
/// nor joins: a subclass whose thread may still run calls stop() and wait() in
/// its own destructor, before its state goes away.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread() = default;

    /// Asks run() to end; the base version does nothing.
    virtual void stop() {}
    /// The thread's body; the base version returns at once.
    virtual void run() {}

    /// Starts a thread running run() on this object. Returns 0 on success, the
    /// pthread_create error otherwise, or EBUSY while an earlier thread has not
    /// been waited for (its handle would be lost).
    int start();
    /// Joins the started thread and returns the join result; returns 0 at once
    /// when no thread was started or it was already waited for.
    int wait();

    /// Thread entry: calls run() on the Thread passed as arg and returns null.
    static void* threadProc(void* arg);

private:
    pthread_t m_handle{};
    bool m_started = false;
};

}  // namespace net
