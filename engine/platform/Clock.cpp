/*
 * Serves seconds from the system clock or from a fixed value, as a flag decides.
 */
#include "engine/platform/Clock.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_fixed{false};
std::atomic<std::time_t> g_fixedSeconds{0};
}  // namespace

std::time_t wallClockSeconds() {
    return g_fixed ? g_fixedSeconds.load() : std::time(nullptr);
}

void fixWallClock(std::time_t seconds) {
    // Stored before the flag, so a thread that sees the flag also reads these seconds.
    g_fixedSeconds = seconds;
    g_fixed = true;
}

void releaseWallClock() {
    g_fixed = false;
}

}  // namespace engine
