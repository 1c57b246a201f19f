#pragma once

namespace net {

/// Where finished log lines go: one UTF-8 line without a line feed, valid only
/// during the call. May be called from any thread at once.
using LogSink = void (*)(const char* line);

/// Writes "YYYY-MM-DD hh:mm:ss " and the printf-formatted message (GB2312 text)
/// as one UTF-8 line to the platform log: the Android log (debug, tag "main") on
/// a phone, standard error elsewhere. The line is cut to fit 512 bytes; a cut
/// through a two-byte character drops its first half.
void LOG_INFO(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sends later lines to sink instead of the platform log (null restores the
/// platform log) and returns the sink that was set before.
LogSink setLogSink(LogSink sink);

}  // namespace net
