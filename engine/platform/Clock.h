#pragma once

#include <ctime>

namespace engine {

/// Returns the wall clock in whole seconds: time(nullptr), or the fixed value set
/// by fixWallClock() (headless runs that must repeat bit for bit).
std::time_t wallClockSeconds();
/// Makes wallClockSeconds() return `seconds` from now on.
void fixWallClock(std::time_t seconds);
/// Lets wallClockSeconds() follow the real clock again.
void releaseWallClock();

}  // namespace engine
