/*
 * Lists the plays of a balance run by mode, level, policy and play number, narrowed to the mode,
 * level and policy that options names.
 */
#include "desktop/balance/BalancePlan.h"

#include <string>

#include "desktop/bots/Policies.h"
#include "game/state/ModeType.h"

std::time_t playSeed(int mode, int level, long play) {
    // Mode 1, level 2, play 3 gives 102 * 100000 + 3 = 10200003. Seeds stay distinct while levels
    // are below 100 and play numbers below kMostPlays.
    return static_cast<std::time_t>(100 * mode + level) * Options::kMostPlays + play;
}

std::vector<PlannedPlay> balancePlan(const Options& options) {
    std::vector<std::string> policies = policyNames();
    if (options.policy) {
        policies = {*options.policy};
    }
    std::vector<PlannedPlay> plan;
    for (int mode = MODE_EASY; mode <= MODE_HARD; ++mode) {
        if (options.mode && mode != *options.mode) {
            continue;
        }
        for (int level = 1; level <= levelsInMode(mode); ++level) {
            if (options.level && level != *options.level) {
                continue;
            }
            for (const std::string& policy : policies) {
                for (long play = 0; play < options.plays; ++play) {
                    // The policy has no part in the seed, so each policy meets the same seeds on a
                    // level.
                    plan.push_back({mode, level, policy, playSeed(mode, level, play)});
                }
            }
        }
    }
    return plan;
}
