/*
 * Judges a score: passing is tested first, so a fail has no stars.
 */
#include "game/board/LevelOutcome.h"

bool isPassed(int score, int target) {
    return score > target;
}

int starsForScore(int score, int target) {
    const float s = static_cast<float>(score);
    const float t = static_cast<float>(target);
    if (s >= 1.3f * t) {
        return 3;
    }
    // Against a target of 1000, 1200 earns 2 and 1050 earns 1.
    return s > 1.1f * t ? 2 : 1;
}

LevelOutcome judgeScore(int score, int target) {
    const bool passed = isPassed(score, target);
    return {passed, passed ? starsForScore(score, target) : 0};
}
