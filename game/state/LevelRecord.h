#pragma once

#include <map>
#include <string>

/// A mode's level records: four integer entries per opened level, keyed "%d_1" (lock
/// flag, 0 = open), "%d_2" (last score), "%d_3" (best passing score), "%d_4" (stars).
using RecordMap = std::map<std::string, int>;

/// The entries of one level's record, numbered as in their keys.
enum class RecordField {
    Lock = 1,
    LastScore = 2,
    BestScore = 3,
    Stars = 4,
};

/// Returns the key of `field` for `level`, the level in decimal without leading zeros
/// ("7_3" for the best score of level 7).
std::string recordKey(int level, RecordField field);

/// Returns the entry `field` of `level` in `records`, or 0 when it has none.
int recordEntry(const RecordMap& records, int level, RecordField field);

/// Returns whether `records` hold a record of `level` (its lock entry).
bool hasRecord(const RecordMap& records, int level);

/// Adds an open record of zeros for `level` to `records`, replacing what was there.
void addOpenRecord(RecordMap& records, int level);
