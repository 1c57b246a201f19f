#pragma once

#include <ctime>
#include <vector>

#include "desktop/Options.h"
#include "desktop/PlayRow.h"

/// Returns the seed of play `play` (0 to Options::kMostPlays - 1) of `level` of `mode`:
/// (100 x mode + level) x kMostPlays + play, so the seed says which play it is. Both bots
/// play the same seeds, so they meet the same first boards.
std::time_t playSeed(int mode, int level, long play);

/// Returns every play a balance run of `options` makes, in the order its tables list
/// them: by mode, level, policy (in BotPolicy::names() order) and seed. Every level of
/// every mode, or those of --mode, or --level of it; both policies, or --policy.
std::vector<PlannedPlay> balancePlan(const Options& options);
