#pragma once

class InputScript;
struct Options;

// What every start of the program does first, in a window, headless and in a browser.

/// Reads the command line into `options` and the script it names into `script`, makes the
/// screenshot folder and finds the assets; returns the exit code to stop with (help,
/// version, or a plain error on standard error), or -1 to go on.
int readCommandLine(int argc, char** argv, Options& options, InputScript& script);

/// Points the file system at the assets and the data folder of `options` (the game's own
/// folder unless they name one, known from here on), and fixes the wall clock at its seed
/// when it has one.
void configureStorage(const Options& options);
