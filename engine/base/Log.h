#pragma once

#include <functional>
#include <string>

namespace engine {

/// Writes one line to the platform log (standard error on the desktop),
/// printf-style. Lines longer than 4 KiB are cut.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Like log(), but a line that logOnce() has written before is not written again, so a
/// missing asset is reported at its first use and not at every later one.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Forgets the lines logOnce() has written, so they are written again (tests start afresh).
void forgetLoggedLines();

/// Turns the whole log on or off; while it is off nothing is formatted or written, not even
/// to a sink. Fuzzers turn it off, since a line per input would be most of their work.
void setLogEnabled(bool enabled);

/// Every line also goes to `sink` while one is set (tests capture lines this way); with
/// `alsoStandardError` false it goes there alone (benchmarks, so that a line costs the same
/// wherever standard error points). Pass an empty function to stop.
void setLogSink(std::function<void(const std::string&)> sink, bool alsoStandardError = true);

}  // namespace engine
