#pragma once

#include <string>
#include <vector>

#include "game/state/LevelRecord.h"
#include "game/state/ModeType.h"

/// Reads and writes the per-mode level record files ("mode01.dat" to "mode03.dat" in the
/// writable directory) as whole maps. Keeps nothing in memory.
class FileData {
public:
    /// Returns the instance, created on first use; the class owns it until delIns().
    static FileData* getIns();
    /// Deletes the instance if there is one.
    static void delIns();

    /// Returns the records in the file of `mode` (mode 1's file for any mode but 2 and 3).
    /// A missing, empty or unreadable file gives an empty map; an entry whose value is not
    /// an integer is left out, as if missing, with one log line naming the file and the keys.
    RecordMap readDataByMode(ModeType mode);
    /// Replaces the file of `mode` (1 to 3 only; other modes write nothing) with `records`,
    /// atomically; returns true when the file holds them. A failed write leaves the old file,
    /// with a log line.
    bool saveDateByMode(ModeType mode, RecordMap records);

    /// Returns the names of the record files of every mode.
    static std::vector<std::string> fileNames();

    /// The instance, or null before the first getIns() and after delIns().
    static FileData* m_fileData;

private:
    FileData() = default;
};
