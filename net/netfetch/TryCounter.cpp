/*
 * Judges each try by whether it beat the furthest byte count so far: reached() collects during a
 * try, end() settles it and resets.
 */
#include "net/netfetch/TryCounter.h"

namespace net {

void TryCounter::reached(long long bytes) {
    m_gotData = true;
    if (bytes > m_furthest) {
        m_furthest = bytes;
    }
}

int TryCounter::end(End how) {
    if (m_furthest > m_before) {
        m_failed = 0;
        m_silentEmpty = 0;
    } else {
        ++m_failed;
        m_silentEmpty = how == End::Silent && !m_gotData ? m_silentEmpty + 1 : 0;
    }
    m_before = m_furthest;
    m_gotData = false;
    return m_failed;
}

}  // namespace net
