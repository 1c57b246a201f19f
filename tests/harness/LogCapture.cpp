/*
 * Routes engine log lines into a list guarded by a mutex for as long as the object lives. Readers
 * take the same lock, so other threads may log while a test counts.
 */
#include "tests/harness/LogCapture.h"

#include "engine/base/Log.h"

namespace harness {

LogCapture::LogCapture() {
    engine::forgetLoggedLines();
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Drops the sink that holds a pointer to this object before its mutex and lines are destroyed.
    engine::setLogSink({});
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

int LogCapture::countContaining(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const std::string& line : m_lines) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void LogCapture::clear() {
    engine::forgetLoggedLines();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

}  // namespace harness
