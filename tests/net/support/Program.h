#pragma once

#include <string>
#include <vector>

namespace nettest {

/// What a finished program left behind.
struct ProgramResult {
    /// Its exit code; -1 when it could not start or was ended by a signal.
    int exitCode = -1;
    /// Everything it wrote to standard output and standard error.
    std::string output;
};

/// Runs `argv` (argv[0] a path, or a name looked up on PATH) to its end, with its
/// output and errors on a pipe.
ProgramResult runProgram(const std::vector<std::string>& argv);
/// Runs `argv` (argv[0] a path) to its end on a pseudo-terminal `columns` wide.
ProgramResult runOnTerminal(const std::vector<std::string>& argv, int columns);
/// curl's own average download speed for `url` in bytes per second; 0 when curl failed.
double curlBytesPerSecond(const std::string& url);

}  // namespace nettest
