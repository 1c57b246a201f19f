#pragma once

#include <optional>

#include "board/BoardCells.h"
#include "engine/base/Vec2.h"

class PopNodeLayer;

namespace engine {
class Node;
}

/// A simple greedy player for headless runs. On a board that accepts taps it taps a
/// tile of the largest group. Elsewhere it goes on the way a player does, one tap a
/// second: "next" on a passed level, "again" on a failed one, the highest open level of
/// the level choice, the first mode card, and the middle of any other screen (the start
/// screen leads on from a touch anywhere).
class Bot {
public:
    /// The number of frames between two taps where there is no board to play.
    static constexpr long kTapInterval = 60;

    /// Returns a cell of the largest group of three or more tiles of one colour on
    /// `board` (the first one found when sizes tie), or nothing when every group is smaller.
    static std::optional<CellPos> largestGroup(const BoardCells& board);
    /// Returns the first board under `root` (depth first, `root` included), or null;
    /// the board is owned by its parent.
    static PopNodeLayer* findBoard(engine::Node* root);
    /// Returns the design point a player taps to go on from the screen `root` (may be
    /// null) when there is no board to play.
    static engine::Vec2 wayOn(engine::Node* root);

    /// Returns the design point to tap in the scene `root` (may be null) after `frame`
    /// frames, or nothing for this frame.
    std::optional<engine::Vec2> nextTap(engine::Node* root, long frame) const;
};
