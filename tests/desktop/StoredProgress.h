#pragma once

#include <map>
#include <string>

namespace desktoptest {

/// Writes into the data directory `dir` (made if missing) the progress of a player who
/// passed levels 1 and 2 of mode 1, in the files and the form the game keeps it in.
void writeProgress(const std::string& dir);
/// Returns every file directly in `dir`, by name, with its contents.
std::map<std::string, std::string> filesIn(const std::string& dir);

}  // namespace desktoptest
