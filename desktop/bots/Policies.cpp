/*
 * Matches names exactly, case included; a new policy needs both a branch in makePolicy() and an
 * entry in policyNames().
 */
#include "desktop/bots/Policies.h"

#include "desktop/bots/GreedyPolicy.h"
#include "desktop/bots/PlayerPolicy.h"

std::unique_ptr<BotPolicy> makePolicy(const std::string& name, std::uint64_t seed) {
    if (name == "greedy") {
        return std::make_unique<GreedyPolicy>();
    }
    if (name == "player") {
        return std::make_unique<PlayerPolicy>(seed);
    }
    return nullptr;
}

const std::vector<std::string>& policyNames() {
    static const std::vector<std::string> known = {"greedy", "player"};
    return known;
}
