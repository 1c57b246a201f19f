#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board/BoardCells.h"
#include "game/board/BoardRules.h"

// What the bots decide, as plain functions over the board's cells and the clock; the
// policies hold the state between frames and the bot turns their moves into taps.

/// Returns every group of `kSmallestGroup` or more joined tiles of one colour on `board`,
/// in the order a scan of the cells row by row from the bottom left meets them; each lists
/// the cell met first, then the rest in the board's search order. Marked cells belong to
/// no group. `board` is not changed.
std::vector<std::vector<CellPos>> poppableGroups(const BoardCells& board);

/// Returns the first cell met of the largest poppable group (the first one met when sizes
/// tie), or nothing when no group can be popped.
std::optional<CellPos> largestGroup(const BoardCells& board);

/// Returns a player's reaction time for the uniform draw `unit` in [0, 1): 0.3 s to 1.2 s.
double reactionSeconds(double unit);

/// Returns a uniform real in [0, 1) made from the top 53 bits of `draw`, the same on
/// every platform.
double unitOf(std::uint64_t draw);

/// Returns whether a player presses the time prop now: once a level, when fewer than
/// 5 s are left on the clock.
bool wantsTimeProp(float secondsLeft, bool usedThisLevel);

/// Returns whether a player presses the colour prop now: once a level, when the board has
/// no group to pop, or else once the clock has run below half of the level's 30 s.
bool wantsColourProp(float secondsLeft, bool boardHasGroup, bool usedThisLevel);
