#pragma once

#include "game/state/LevelRecord.h"

// What a judged level changes in the stored progress, in one place: the mode's records
// and its level reached, in the session and on disk.

/// Returns the session's level reached of `mode` (1 to 3), or 0 for any other mode.
int levelReachedIn(int mode);

/// Stores the progress of a judged level of `mode` (1 to 3): `records` to the mode's
/// record file and as the session's records, `levelReached` as the session's level
/// reached of the mode, then every mode's level reached to the settings store, flushed.
/// When the record file cannot be written, the level reached stays as it was, so that the
/// settings never name a level that the records on disk keep locked; when the settings
/// cannot be written after a new level was opened, the record file is put back as it was
/// and the level reached stays, with one log line.
void storeLevelProgress(int mode, const RecordMap& records, int levelReached);
