#pragma once

#include <ctime>
#include <string>

#include "desktop/bots/LevelTally.h"

/// Which play: a level of a mode, the bot's policy, and the seed that the board and the
/// bot draw from.
struct PlannedPlay {
    int mode = 0;
    int level = 0;
    std::string policy;
    std::time_t seed = 0;
};

/// One finished play as the balance tables list it: what was played and what came of it.
struct PlayRow {
    PlannedPlay play;
    int target = 0;
    /// The number of tile colours of the level.
    int colours = 0;
    int score = 0;
    /// The stars of the success dialog, 0 for a fail.
    int stars = 0;
    bool passed = false;
    LevelTally tally;
    /// The seconds of play spent on a board without a group of three.
    double deadSeconds = 0;
};

/// Returns the CSV header line of the rows (no line end).
std::string playCsvHeader();
/// Returns `row` as one CSV line in the header's order (no line end).
std::string toCsvLine(const PlayRow& row);
/// Reads a line that toCsvLine() made into `row`; false, leaving `row` unspecified, when
/// the line is not one.
bool fromCsvLine(const std::string& line, PlayRow& row);
