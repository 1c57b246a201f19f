#pragma once

#include "desktop/Options.h"

/// Runs `poprush --balance`: plays every play of the balance plan over --jobs worker
/// processes, shows the progress on standard error, reports each play that crashed, hung
/// or showed no result (with the command that replays it) and goes on, then writes
/// plays.csv (one row per play, in the plan's order whatever the number of workers) and
/// levels.csv (one summary per level and bot) into --out. Returns the exit status: 0 when
/// every play gave its row, 1 when any failed or the tables could not be written.
int runBalance(const Options& options);
