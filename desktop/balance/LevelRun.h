#pragma once

#include <optional>

#include "desktop/PlayRow.h"

namespace engine {
class SdlRenderer;
}

/// Plays `planned` to its result as `poprush --headless --no-draw --bot` does with its
/// policy, level and seed (drawn by `renderer`, not owned, when not null); returns the
/// play's row, or nothing when the level showed no result.
std::optional<PlayRow> playLevel(const PlannedPlay& planned,
                                 engine::SdlRenderer* renderer = nullptr);
