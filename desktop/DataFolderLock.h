#pragma once

#include <string>

/// An advisory lock on the game's data folder, held while the object lives, so that two
/// programs never save over each other's progress. It is a lock on the folder itself
/// (flock(2) on the open folder), so it adds no file to it, and the kernel drops it with
/// the process: a killed game never blocks the next start. A folder that may be written but
/// not read (mode 0300) cannot be opened to lock; the lock is then taken on a file of its
/// own inside it, "poprush.lock".
class DataFolderLock {
public:
    enum class Outcome {
        Held,           // this program has the folder to itself
        HeldByAnother,  // another program holds the folder
        NotAvailable,   // the folder cannot be made, opened or locked (see the reason)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Makes the folder `dir` if it is missing and takes its lock without waiting; puts why
    /// in `reason` when the outcome is NotAvailable, as it is for an object that holds a
    /// lock already (which keeps it). Nothing in the folder is read or written, but for the
    /// lock file that a folder which cannot be read gets.
    Outcome acquire(const std::string& dir, std::string& reason);

private:
    int m_fd = -1;
};
