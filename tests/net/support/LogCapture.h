#pragma once

#include <string>
#include <vector>

#include "net/Log.h"

namespace nettest {

/// Collects the library's log lines (UTF-8, without their time stamps) while it exists; one
/// capture at a time.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Puts the log sink that was set before back.
    ~LogCapture();

    /// Returns the lines logged so far, oldest first.
    std::vector<std::string> lines() const;
    /// Returns true when a line equal to text has been logged.
    bool contains(const std::string& text) const;

private:
    static void collect(const char* line);

    net::LogSink m_previous;
};

}  // namespace nettest
