#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace engine {

namespace {

std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
bool g_alsoStandardError = true;
std::atomic<bool> g_enabled{true};
std::set<std::string> g_writtenOnce;
// A run with thousands of distinct problems still logs them all; only the memory of what
// was written stops growing.
const size_t kMaxRemembered = 4096;

// Returns false when `line` was written once before; the caller holds g_logMutex.
bool isFirstTime(const std::string& line) {
    if (g_writtenOnce.count(line)) {
        return false;
    }
    if (g_writtenOnce.size() < kMaxRemembered) {
        g_writtenOnce.insert(line);
    }
    return true;
}

void write(bool once, const char* format, va_list args) {
    if (!g_enabled) {
        return;
    }
    char line[4096];
    vsnprintf(line, sizeof line, format, args);

    std::lock_guard<std::mutex> lock(g_logMutex);
    if (once && !isFirstTime(line)) {
        return;
    }
    if (!g_sink || g_alsoStandardError) {
        std::fprintf(stderr, "%s\n", line);
    }
    if (g_sink) {
        g_sink(line);
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(false, format, args);
    va_end(args);
}

void logOnce(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(true, format, args);
    va_end(args);
}

void forgetLoggedLines() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_writtenOnce.clear();
}

void setLogEnabled(bool enabled) {
    g_enabled = enabled;
}

void setLogSink(std::function<void(const std::string&)> sink, bool alsoStandardError) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
    g_alsoStandardError = alsoStandardError;
}

}  // namespace engine
