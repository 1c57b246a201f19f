#pragma once

#include <string>

/// An advisory lock on the game's data folder, held while the object lives, so that two
/// programs never save over each other's progress. It is a lock on the folder itself
/// (flock(2) on the open folder), so it adds no file to it, and the kernel drops it with
/// the process: a killed game never blocks the next start.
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

    /// Makes the folder `dir` if it is missing and takes its lock without waiting (once per
    /// object); puts why in `reason` when the outcome is NotAvailable. Nothing in the folder
    /// is read or written.
    Outcome acquire(const std::string& dir, std::string& reason);

private:
    int m_fd = -1;
};
