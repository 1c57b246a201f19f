#pragma once

namespace net {

/// Counts the tries of a download that got nowhere, and tells how long to wait after one. A try
/// fails unless it takes the file further than every earlier try did, so a server that starts
/// over at byte 0 and cuts off at the same place each time runs out of tries just as a silent
/// one does.
class TryCounter {
public:
    /// How a try ended before the file was complete.
    enum class End { Closed, Silent };

    static constexpr int kLongestPauseMs = 8000;

    /// Starts with the bytes that a resumed file already holds.
    explicit TryCounter(long long startBytes) : m_furthest(startBytes), m_before(startBytes) {}

    /// Records that the file holds `bytes` now.
    void reached(long long bytes);
    /// Ends the current try, in which `answerBytes` bytes of the server's answer came; returns
    /// how many tries in a row have failed, this one included (0 when it took the file further).
    int end(End how, long long answerBytes);
    /// Returns the pause before the next try: none after a try that took the file further,
    /// `firstMs` after the first that failed, doubled after each further one up to
    /// kLongestPauseMs (or firstMs when that is longer).
    int pauseMs(int firstMs) const;
    /// Returns true when not one of the tries that failed in a row got a byte of an answer.
    bool noAnswer() const { return m_unanswered == m_failed; }
    /// Returns how many of the tries that failed in a row ended in silence.
    int silentTries() const { return m_silent; }
    /// Returns the bytes of the answer that the last try got.
    long long lastAnswerBytes() const { return m_lastAnswer; }

private:
    long long m_furthest;  // the most bytes the file has held
    long long m_before;    // m_furthest when the current try began
    int m_failed = 0;      // tries in a row that failed
    int m_unanswered = 0;  // of those, the ones that got not a byte of an answer
    int m_silent = 0;      // of those, the ones that ended in silence
    long long m_lastAnswer = 0;
};

}  // namespace net
