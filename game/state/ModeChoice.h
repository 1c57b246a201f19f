#pragma once

#include "game/state/LevelRecord.h"

// The mode in play and its records, as the session holds them.

/// Makes `mode` (1 to 3) the session's mode; a new mode empties the session's records.
void chooseMode(int mode);

/// Returns the records of the session's mode, cached in the session: read from the mode's
/// record file when none are cached yet, with level 1 open in a mode never played (its
/// file is written when a level ends).
RecordMap modeRecords();
