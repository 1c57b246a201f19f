#pragma once

namespace net {

/// Counts the tries of a download that got nowhere. A try fails unless it takes the file
/// further than every earlier try did, so a server that starts over at byte 0 and cuts off at
/// the same place each time runs out of tries just as a silent one does.
class TryCounter {
public:
    /// How a try ended before the file was complete.
    enum class End { Closed, Silent };

    /// Starts with the bytes that a resumed file already holds.
    explicit TryCounter(long long startBytes) : m_furthest(startBytes), m_before(startBytes) {}

    /// Records that the file holds `bytes` now.
    void reached(long long bytes);
    /// Ends the current try; returns how many tries in a row have failed, this one included
    /// (0 when it took the file further).
    int end(End how);
    /// Returns true when every try of the failed run ended in silence without a byte.
    bool failedSilently() const { return m_silentEmpty == m_failed; }

private:
    long long m_furthest;  // the most bytes the file has held
    long long m_before;    // m_furthest when the current try began
    bool m_gotData = false;
    int m_failed = 0;       // tries in a row that failed
    int m_silentEmpty = 0;  // of those, the last ones in a row that were silent and empty
};

}  // namespace net
