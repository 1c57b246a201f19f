#include "Bot.h"

#include <vector>

#include "board/BoardRules.h"

std::optional<CellPos> Bot::largestGroup(const BoardCells& board) {
    BoardCells search = board;
    std::optional<CellPos> best;
    size_t bestSize = 2;  // groups of fewer than three are refused
    for (int row = 0; row < search.rows; ++row) {
        for (int col = 0; col < search.cols; ++col) {
            CellPos start{row, col};
            CellState& cell = search.at(start);
            if (cell.marked || cell.colour == 0) {
                continue;
            }
            cell.marked = true;
            std::vector<CellPos> group{start};
            searchGroup(search, start, cell.colour, group);
            if (group.size() > bestSize) {
                bestSize = group.size();
                best = start;
            }
        }
    }
    return best;
}

std::optional<engine::Vec2> Bot::nextTap(long frame) const {
    if (frame == 0 || frame % kTapInterval != 0) {
        return std::nullopt;
    }
    return engine::Vec2(240, 400);
}
