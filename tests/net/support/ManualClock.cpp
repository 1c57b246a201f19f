#include "tests/net/support/ManualClock.h"

namespace nettest {

void ManualClock::advanceMs(long ms) {
    long usec = m_now.tv_usec + (ms % 1000) * 1000;
    m_now.tv_sec += ms / 1000 + usec / 1000000;
    m_now.tv_usec = usec % 1000000;
}

}  // namespace nettest
