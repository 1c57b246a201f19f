#pragma once

#include <string>

/// Where the program's pictures, fonts and sounds are. A build tree keeps them in
/// "assets" beside the program; an installed program has them in its data folder
/// (../share/poprush from bin/).
class AssetsFolder {
public:
    /// Returns the assets folder of a program that lives in `programDir`: `requested` (the
    /// command line's) when it is not empty, else the build tree's, else the installed one.
    /// Returns "" with the reason in `error` when the requested one is not a folder or
    /// neither of the others exists.
    static std::string locate(const std::string& requested, const std::string& programDir,
                              std::string& error);
    /// Returns the folder that holds the running program, or "" when it cannot be told.
    static std::string programDirectory();
};
