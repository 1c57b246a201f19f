/*
 * Splits the clock's microsecond count into seconds and the remainder, as timeval needs.
 */
#include "tests/net/support/ManualClock.h"

namespace nettest {

timeval ManualClock::now() const {
    // Read once, so both parts belong to the same moment even if another thread moves the clock.
    const long long micros = m_micros.load();
    return timeval{static_cast<time_t>(micros / 1000000),
                   static_cast<suseconds_t>(micros % 1000000)};
}

}  // namespace nettest
