#pragma once

#include <functional>
#include <string>

namespace engine {

/// Writes one line to the platform log (standard error on the desktop),
/// printf-style. Lines longer than 4 KiB are cut.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Every line also goes to `sink` while one is set (tests capture lines this
/// way); pass an empty function to stop.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
