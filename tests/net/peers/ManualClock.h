#pragma once

#include <atomic>

#include "net/Clock.h"

/// A clock that stands still until a test moves it; safe to read from any thread.
class ManualClock : public net::Clock {
public:
    timeval now() const override {
        long long micros = m_micros.load();
        return timeval{static_cast<time_t>(micros / 1000000),
                       static_cast<suseconds_t>(micros % 1000000)};
    }
    /// Moves the clock on by `ms` milliseconds.
    void advanceMs(long long ms) { m_micros += ms * 1000; }
    /// Returns milliseconds since the clock's start.
    long long elapsedMs() const { return (m_micros.load() - kStart) / 1000; }

private:
    static constexpr long long kStart = 1700000000LL * 1000000;
    std::atomic<long long> m_micros{kStart};
};
