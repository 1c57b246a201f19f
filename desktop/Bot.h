#pragma once

#include <optional>

#include "board/BoardCells.h"
#include "engine/base/Vec2.h"

class PopNodeLayer;

namespace engine {
class Node;
}

/// A simple greedy player for headless runs: whenever the board accepts taps, it taps
/// a tile of the largest group. Where no board is shown (start screen, menus) it taps
/// the centre of the screen once a second, which moves on through screens that wait
/// for a tap.
class Bot {
public:
    /// The number of frames between two taps where there is no board.
    static constexpr long kTapInterval = 60;

    /// Returns a cell of the largest group of three or more tiles of one colour on
    /// `board` (the first one found when sizes tie), or nothing when every group is smaller.
    static std::optional<CellPos> largestGroup(const BoardCells& board);
    /// Returns the first board under `root` (depth first, `root` included), or null;
    /// the board is owned by its parent.
    static PopNodeLayer* findBoard(engine::Node* root);

    /// Returns the design point to tap in the scene `root` (may be null) after `frame`
    /// frames, or nothing for this frame.
    std::optional<engine::Vec2> nextTap(engine::Node* root, long frame) const;
};
