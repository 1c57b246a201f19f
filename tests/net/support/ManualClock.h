#pragma once

#include <sys/time.h>

#include <atomic>

#include "net/Clock.h"

namespace nettest {

/// A clock that stands still until the test moves it, so time-outs pass without waiting;
/// safe to read from any thread.
class ManualClock : public net::Clock {
public:
    /// Returns the time the test has set.
    timeval now() const override;
    /// Moves the clock forward by `ms` milliseconds.
    void advanceMs(long long ms) { m_micros += ms * 1000; }
    /// Returns the milliseconds the clock has been moved since it was made.
    long long elapsedMs() const { return (m_micros.load() - kStart) / 1000; }

private:
    static constexpr long long kStart = 1700000000LL * 1000000;
    std::atomic<long long> m_micros{kStart};
};

}  // namespace nettest
