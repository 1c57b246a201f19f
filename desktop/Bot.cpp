#include "Bot.h"

#include <vector>

#include "board/BoardRules.h"
#include "board/PopNodeLayer.h"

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

PopNodeLayer* Bot::findBoard(engine::Node* root) {
    if (!root) {
        return nullptr;
    }
    if (auto* board = dynamic_cast<PopNodeLayer*>(root)) {
        return board;
    }
    for (engine::Node* child : root->getChildren()) {
        if (PopNodeLayer* board = findBoard(child)) {
            return board;
        }
    }
    return nullptr;
}

std::optional<engine::Vec2> Bot::nextTap(engine::Node* root, long frame) const {
    if (PopNodeLayer* board = findBoard(root)) {
        std::optional<CellPos> cell =
            board->getCanClick() ? largestGroup(board->getCells()) : std::nullopt;
        if (!cell) {
            return std::nullopt;
        }
        engine::Vec2 centre(kCellSize * (cell->col + 0.5f), kCellSize * (cell->row + 0.5f));
        return board->convertToWorldSpace(centre);
    }
    if (frame == 0 || frame % kTapInterval != 0) {
        return std::nullopt;
    }
    return engine::Vec2(240, 400);
}
