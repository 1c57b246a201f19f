#pragma once

#include <chrono>
#include <deque>
#include <string>

namespace net {

/// The text of a download's progress: a bar, the percentage, the sizes and the
/// speed over the last second, fitted to a terminal's width.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    /// Records that `received` bytes are in at `now`, for the speed.
    void sample(Clock::time_point now, long long received);
    /// Returns the bytes per second over the last second of samples (0 before two samples).
    double speed() const;
    /// Returns the line for `received` of `total` bytes (total 0: unknown) at `speed` bytes
    /// per second, at most `width` characters.
    static std::string format(long long received, long long total, double speed, int width);
    /// Returns a byte count for people: "512 B", "1.5 KB", "12.3 MB", "2.0 GB".
    static std::string humanBytes(double bytes);

private:
    std::deque<std::pair<Clock::time_point, long long>> m_samples;
};

}  // namespace net
