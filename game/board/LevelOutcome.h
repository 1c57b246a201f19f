#pragma once

/// What a judged level came to, as its result dialog shows it.
struct LevelOutcome {
    bool passed = false;
    /// The stars earned, 0 for a fail.
    int stars = 0;

    bool operator==(const LevelOutcome& other) const {
        return passed == other.passed && stars == other.stars;
    }
};

/// Returns whether `score` passes `target`: only a score above it does.
bool isPassed(int score, int target);

/// Returns the stars a passing `score` earns against `target`: 3 from 1.3 x target, 2
/// above 1.1 x target, else 1. The products are single-precision floats, as the stored
/// stars have always been computed.
int starsForScore(int score, int target);

/// Returns what `score` comes to against `target`: passed with its stars, or failed.
LevelOutcome judgeScore(int score, int target);
