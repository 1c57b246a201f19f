/*
 * Measures each try by the most bytes the file has held: reached() raises that mark, end()
 * compares it with the mark at the previous end, and pauseMs() turns the streak of failures into a
 * wait.
 */
#include "net/netfetch/TryCounter.h"

#include <algorithm>

namespace net {

void TryCounter::reached(long long bytes) {
    if (bytes > m_furthest) {
        m_furthest = bytes;
    }
}

int TryCounter::end(End how, long long answerBytes) {
    m_lastAnswer = answerBytes;
    if (m_furthest > m_before) {
        m_failed = 0;
        m_unanswered = 0;
        m_silent = 0;
    } else {
        ++m_failed;
        m_unanswered += answerBytes == 0;
        m_silent += how == End::Silent;
    }
    m_before = m_furthest;
    return m_failed;
}

int TryCounter::pauseMs(int firstMs) const {
    if (m_failed == 0) {
        return 0;
    }
    long long longest = std::max(kLongestPauseMs, firstMs);
    long long pause = firstMs;
    // With firstMs 500 the waits are 500, 1000, 2000, 4000 and 8000; stopping at the cap keeps a
    // long streak from overflowing.
    for (int i = 1; i < m_failed && pause < longest; ++i) {
        pause *= 2;
    }
    return static_cast<int>(std::min(pause, longest));
}

}  // namespace net
