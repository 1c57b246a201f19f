#pragma once

#include <optional>

#include "game/play/LevelResult.h"

// A level played straight from its game scene, without the menus: how it starts and how
// its result is read.

/// Starts a play of `level` of `mode` as the level choice does, without the menus or a
/// fade: the session takes the mode, the mode's records from its record file and the
/// level, and a new game scene replaces the running one at the next frame. The board is
/// seeded from the wall clock when the scene is built, that is now.
void startLevelPlay(int mode, int level);

/// Returns what the live game scene's level came to, or nothing while it is not judged.
std::optional<LevelOutcome> shownResult();
