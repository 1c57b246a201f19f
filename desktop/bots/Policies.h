#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/bots/BotPolicy.h"

// The bots' policies by name, as --policy and the balance tables spell them.

/// Returns a new policy named `name` drawing from `seed`, or null for a name that is not
/// one of policyNames(); the caller owns it.
std::unique_ptr<BotPolicy> makePolicy(const std::string& name, std::uint64_t seed);
/// Returns the names makePolicy() knows, in the order the balance tables list them.
const std::vector<std::string>& policyNames();
