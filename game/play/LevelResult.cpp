/*
 * Works out what a finished play changes in the records, the best score and the level reached; one
 * shared test for opening the next level keeps the record and the level reached in agreement.
 */
#include "game/play/LevelResult.h"

#include <algorithm>

namespace {

bool opensNextLevel(const FinishedPlay& play) {
    return isPassed(play.score, play.target) && play.level < play.levelCount;
}

}  // namespace

int bestScoreAfter(const FinishedPlay& play) {
    if (isPassed(play.score, play.target)) {
        return std::max(play.bestScore, play.score);
    }
    return play.bestScore;
}

void recordPlay(RecordMap& records, const FinishedPlay& play) {
    const int L = play.level;
    // An existing record is kept, so passing level 3 again does not wipe the scores already stored
    // for level 4.
    if (opensNextLevel(play) && !hasRecord(records, L + 1)) {
        addOpenRecord(records, L + 1);
    }
    const int earned = judgeScore(play.score, play.target).stars;
    const int stored = recordEntry(records, L, RecordField::Stars);
    records[recordKey(L, RecordField::Lock)] = 0;
    records[recordKey(L, RecordField::LastScore)] = play.score;
    records[recordKey(L, RecordField::BestScore)] = bestScoreAfter(play);
    records[recordKey(L, RecordField::Stars)] = std::max(stored, earned);
}

int levelReachedAfter(const FinishedPlay& play) {
    if (opensNextLevel(play)) {
        // Passing level 2 again with level 5 reached gives max(5, 3) = 5.
        return std::max(play.levelReached, play.level + 1);
    }
    return play.levelReached;
}
