#pragma once

#include <optional>

// A level played straight from its game scene, without the menus: how it starts and how
// its result is read off the screen.

/// What the result dialog of a finished level shows.
struct ShownResult {
    bool passed = false;
    /// The stars of the success dialog, 0 for the fail dialog.
    int stars = 0;
};

/// Starts a play of `level` of `mode` as the level choice does, without the menus or a
/// fade: the session takes the mode, the mode's records from its record file and the
/// level, and a new game scene replaces the running one at the next frame. The board is
/// seeded from the wall clock when the scene is built, that is now.
void startLevelPlay(int mode, int level);

/// Returns what the live game scene's result dialog shows, or nothing while there is none.
std::optional<ShownResult> shownResult();
