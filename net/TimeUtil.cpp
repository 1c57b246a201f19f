/*
 * Reads the wall clock and subtracts two readings.
 */
#include "net/TimeUtil.h"

namespace net {

timeval getCurrentTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now;
}

int timeDiff(timeval a, timeval b) {
    long long seconds = static_cast<long long>(a.tv_sec) - b.tv_sec;
    long long micros = static_cast<long long>(a.tv_usec) - b.tv_usec;
    // 3.1 s minus 1.9 s: 2000 + (-800000 / 1000) = 1200.
    return static_cast<int>(seconds * 1000 + micros / 1000);
}

}  // namespace net
