#pragma once

// The moves between the game's screens, each through the game's 1 s fade. Screens move
// only through these, so that none of them knows another; game/app/, the one place that
// knows every screen, implements them.

namespace navigation {

/// Shows the mode choice.
void toModeChoice();
/// Shows the level choice of the session's mode.
void toLevelChoice();
/// Makes `level` the session's level and starts it in a new game scene.
void startLevel(int level);
/// Starts the session's level again in a new game scene: score, combo, board and clock
/// begin afresh.
void restartLevel();

}  // namespace navigation
