#pragma once

#include <sys/time.h>

#include "net/Clock.h"

namespace nettest {

/// A clock that stands still until the test moves it, so time-outs pass without waiting.
class ManualClock : public net::Clock {
public:
    /// Returns the time the test has set.
    timeval now() const override { return m_now; }
    /// Moves the clock forward by ms milliseconds.
    void advanceMs(long ms);

private:
    timeval m_now = {1000000, 0};
};

}  // namespace nettest
