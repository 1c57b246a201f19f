#pragma once

#include <string>

#include "net/Mutex.h"
#include "net/Singleton.h"
#include "net/Thread.h"

namespace net {

/// Resolves one host name to an IPv4 address on a thread of its own, so that the blocking lookup
/// never stalls a socket's loop. One resolution at a time in the process: a Socket creates it with
/// Singleton<IpFetcher>::instance(), starts it, polls getIP() and releases it when done.
class IpFetcher : public Thread, public Singleton<IpFetcher> {
public:
    /// Waits for a resolution still running, so the thread never outlives the object.
    ~IpFetcher() override;
    /// Starts resolving host; returns 0, or EBUSY when this resolver has been started before.
    int start(const char* host);
    /// The thread's body: looks the name up and stores the result.
    void run() override;
    /// Returns "" while the resolution runs, "0" when it failed, otherwise the dotted address.
    std::string getIP();

private:
    friend class Singleton<IpFetcher>;
    IpFetcher() = default;

    std::string m_host;
    std::string m_result;
    Mutex m_lock;  // guards m_result
    bool m_started = false;
};

}  // namespace net
