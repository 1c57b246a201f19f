#pragma once

#include <optional>

#include "desktop/PlayRow.h"

class Navigation;

namespace engine {
class SdlRenderer;
}

/// Plays `planned` to its result through the game's `navigation` as `poprush --headless
/// --no-draw --bot` does with its policy, level and seed (drawn by `renderer`, not owned,
/// when not null); returns the play's row, or nothing when the level showed no result.
std::optional<PlayRow> playLevel(const PlannedPlay& planned, Navigation& navigation,
                                 engine::SdlRenderer* renderer = nullptr);
