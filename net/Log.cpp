#include "net/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "net/Encoding.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace net {

namespace {

constexpr int kLineSize = 512;

void writeToPlatformLog(const char* line) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_DEBUG, "main", line);
#else
    std::fprintf(stderr, "%s\n", line);
#endif
}

std::atomic<LogSink> g_sink{nullptr};

// The timestamp prefix; returns its length (always within the buffer).
int writeTimestamp(char* line) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    int written =
        std::snprintf(line, kLineSize, "%04d-%02d-%02d %02d:%02d:%02d ", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return written < 0 ? 0 : (written < kLineSize ? written : kLineSize - 1);
}

}  // namespace

void LOG_INFO(const char* format, ...) {
    char line[kLineSize];
    int prefix = writeTimestamp(line);
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(line + prefix, kLineSize - prefix, format, args) < 0) {
        line[prefix] = '\0';
    }
    va_end(args);

    // A lead byte left alone by the cut ends the GB2312 text, so the broken
    // half never reaches the converted line.
    char utf8[kLineSize];
    gbToUtf8Within(line, utf8, kLineSize);

    LogSink sink = g_sink.load();
    (sink != nullptr ? sink : writeToPlatformLog)(utf8);
}

LogSink setLogSink(LogSink sink) {
    return g_sink.exchange(sink);
}

}  // namespace net
