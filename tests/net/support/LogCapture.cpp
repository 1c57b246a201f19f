/*
 * Keeps the library's log lines in a list while a LogCapture exists and puts the earlier sink back
 * afterwards. The static collect() receives only the line and no object, so the list is shared by
 * the whole file and guarded by a mutex.
 */
#include "tests/net/support/LogCapture.h"

#include <algorithm>
#include <mutex>

namespace nettest {

namespace {

const size_t kStampLength = 20;  // "YYYY-MM-DD hh:mm:ss "

std::mutex g_lock;
std::vector<std::string> g_lines;

}  // namespace

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> scope(g_lock);
    g_lines.clear();
    m_previous = net::setLogSink(&LogCapture::collect);
}

LogCapture::~LogCapture() {
    net::setLogSink(m_previous);
}

void LogCapture::collect(const char* line) {
    std::string text(line);
    std::lock_guard<std::mutex> scope(g_lock);
    // Shorter lines are kept whole, since substr() throws when it starts past the end.
    g_lines.push_back(text.size() >= kStampLength ? text.substr(kStampLength) : text);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> scope(g_lock);
    return g_lines;
}

bool LogCapture::contains(const std::string& text) const {
    // lines() takes the lock itself, so it must not be held here: the mutex is not recursive.
    std::vector<std::string> all = lines();
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace nettest
