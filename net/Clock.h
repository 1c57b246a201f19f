#pragma once

#include <sys/time.h>

namespace net {

/// Where the library's time-outs read the time of day; tests put a clock of
/// their own in its place so that they need not wait for a time-out to pass.
class Clock {
public:
    virtual ~Clock() = default;

    /// Returns the current time of day.
    virtual timeval now() const = 0;

    /// Returns the clock on the system's time of day (lives as long as the process).
    static const Clock* system();
};

}  // namespace net
