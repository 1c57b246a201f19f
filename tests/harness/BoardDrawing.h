#pragma once

#include <string>
#include <vector>

#include "game/board/BoardCells.h"

namespace harness {

/// Returns a board drawn as it is seen: the first string is the top row, one digit per
/// colour; an 'x' is a marked tile (colour 9). Header only, for the suites that link the
/// game.
inline BoardCells boardOf(const std::vector<std::string>& rowsTopFirst) {
    BoardCells board;
    board.rows = static_cast<int>(rowsTopFirst.size());
    board.cols = static_cast<int>(rowsTopFirst.front().size());
    for (int r = 0; r < board.rows; ++r) {
        const std::string& line = rowsTopFirst[board.rows - 1 - r];
        for (int c = 0; c < board.cols; ++c) {
            CellState& cell = board.at({r, c});
            cell.marked = line[c] == 'x';
            cell.colour = cell.marked ? 9 : line[c] - '0';
        }
    }
    return board;
}

}  // namespace harness
