#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace harness {

/// Collects every engine log line written while it lives (from any thread). Lines that
/// logOnce() wrote before it came are forgotten, so each test sees its own first ones.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Returns a copy of the lines logged so far.
    std::vector<std::string> lines() const;
    /// Returns how many of the lines logged so far contain `text`.
    int countContaining(const std::string& text) const;
    /// Forgets the lines logged so far, and that logOnce() wrote them.
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace harness
