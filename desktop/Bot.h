#pragma once

#include <optional>

#include "board/BoardCells.h"
#include "engine/base/Vec2.h"

/// A simple greedy player for headless runs: it taps the largest group of the board.
///
/// Until the board layer can be read from the running scene, it taps the centre of
/// the screen once a second, which also moves it through screens that wait for a tap.
class Bot {
public:
    /// The number of frames between two taps.
    static constexpr long kTapInterval = 60;

    /// Returns a cell of the largest group of three or more tiles of one colour on
    /// `board` (the first one found when sizes tie), or nothing when every group is smaller.
    static std::optional<CellPos> largestGroup(const BoardCells& board);

    /// Returns the design point to tap after `frame` frames, or nothing for this frame.
    std::optional<engine::Vec2> nextTap(long frame) const;
};
