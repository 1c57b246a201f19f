#pragma once

#include <cstdio>
#include <string>

/// Tells how far a balance run has come: on a terminal one bar redrawn in place, with the
/// plays done, the plays per second and the time left; elsewhere a plain line at every
/// tenth of the run.
class BalanceProgress {
public:
    /// Progress of `total` plays written to `out` (not owned), as a bar when `terminal`.
    BalanceProgress(long total, std::FILE* out, bool terminal);

    /// Shows that `done` plays (`failed` of them failed) have ended `seconds` after the
    /// start; a bar is redrawn at most ten times a second.
    void update(long done, long failed, double seconds);
    /// Writes `line` on a line of its own, above the bar on a terminal.
    void note(const std::string& line);
    /// Shows the last state and ends the bar's line.
    void finish(long done, long failed, double seconds);

    /// Returns the text of one report: "[####----] 12/40 plays, 3.0 plays/s, 10 s left",
    /// the bar `barWidth` characters wide (no bar when 0), the failures named when any.
    static std::string describe(long done, long failed, long total, double seconds, int barWidth);

private:
    void show(long done, long failed, double seconds);

    long m_total;
    std::FILE* m_out;
    bool m_terminal;
    double m_shownAt = -1;
    long m_nextTenth = 1;
};
