#pragma once

#include "game/board/LevelOutcome.h"
#include "game/state/LevelRecord.h"

// The judgement at the end of a level as plain functions over the session's values and
// a copy of the mode's records; the game scene applies them and stores what they give.

/// One finished play of a level, as the session holds it when the clock runs out.
struct FinishedPlay {
    int score;         // the score reached
    int target;        // the level's target score
    int bestScore;     // the level's best passing score stored so far
    int level;         // the level played, from 1
    int levelCount;    // the number of levels of its mode
    int levelReached;  // the mode's level reached before this play
};

/// Returns the best score after `play`: raised to the score by a pass above it, kept
/// by anything else.
int bestScoreAfter(const FinishedPlay& play);

/// Writes `play` into its mode's `records`: the level's lock opened, its last score,
/// its best score and the larger of its stored and earned stars (a fail earns none);
/// a pass below the mode's last level opens the next level with a record of zeros when
/// it has none.
void recordPlay(RecordMap& records, const FinishedPlay& play);

/// Returns the mode's level reached after `play`: a pass below the mode's last level
/// raises it to at least the next level; it is never lowered.
int levelReachedAfter(const FinishedPlay& play);
