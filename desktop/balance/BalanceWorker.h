#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/PlayRow.h"

/// The exit status of a balance worker that could not start the game.
constexpr int kWorkerCannotStart = 3;

/// The body of a worker process of a balance run, after the fork. Starts the game as the
/// run's `options` say, without drawing, sound or log, with its records in `dataDir`, then
/// plays every play of `plan` whose index arrives on the descriptor `channel` (one decimal
/// number a line) and answers each on it: "INDEX ok ROW" with the play's CSV row, or
/// "INDEX error WHY". Returns the exit status for the process once the parent has no more
/// plays (the end of its input).
int runBalanceWorker(const std::vector<PlannedPlay>& plan, int channel, const Options& options,
                     const std::string& dataDir);

/// Returns a worker's answer line for play `index`: its row, or why there is none.
std::string workerAnswer(size_t index, const std::optional<PlayRow>& row);

/// A worker's answer as the parent reads it.
struct WorkerAnswer {
    size_t index = 0;
    bool ok = false;
    /// The row's CSV line, or why the play has none.
    std::string text;
};

/// Sends all of `text` on the socket `fd`, without a SIGPIPE when the other end is gone;
/// false when it could not.
bool sendAll(int fd, const std::string& text);

/// Reads one answer line (without its line end); false when it is not one.
bool readWorkerAnswer(const std::string& line, WorkerAnswer& answer);
