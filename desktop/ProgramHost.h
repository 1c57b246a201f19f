#pragma once

#include <string>

struct Options;

/// What one target adds to the start of the program, which is the same on every target
/// (ProgramStart): how it keeps its data folder to this one game, and whether SDL starts
/// without a display. The host then runs the frames its own way.
class ProgramHost {
public:
    /// Keeps the data folder `dir`, named by now but not yet read, to this game alone;
    /// returns the exit code to stop with, or -1 to go on.
    virtual int holdDataFolder(const std::string& dir) = 0;
    /// Returns whether SDL starts without a display for `options`.
    virtual bool startsHeadless(const Options& options) const = 0;

protected:
    ~ProgramHost() = default;
};
