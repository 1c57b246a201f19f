#pragma once

#include <sys/time.h>

namespace net {

/// Returns the current time of day: seconds and microseconds since the epoch.
timeval getCurrentTime();

/// Returns a - b in milliseconds; the microsecond part is truncated toward zero.
int timeDiff(timeval a, timeval b);

}  // namespace net
