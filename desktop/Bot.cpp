/*
 * Chooses a tap from the scene tree as it stands, keeping no state between frames. nextTap looks
 * for a board first and, while taps are accepted, answers from the board's cells alone; otherwise
 * it asks wayOn at intervals. wayOn flattens the tree into one list and searches it for known
 * controls in order of preference. Cell and control centres are converted to world space before
 * they are returned.
 */
#include "Bot.h"

#include <vector>

#include "board/BoardRules.h"
#include "board/PopNodeLayer.h"
#include "engine/scene/Sprite.h"
#include "menus/LevelButton.h"
#include "play/GameScene.h"

namespace {

// Every node under `root`, `root` first, depth first in the order children were added.
void collect(engine::Node* root, std::vector<engine::Node*>& nodes) {
    nodes.push_back(root);
    for (engine::Node* child : root->getChildren()) {
        collect(child, nodes);
    }
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// The first visible sprite showing `frame`, or null.
const engine::Node* spriteWithFrame(const std::vector<engine::Node*>& nodes, const char* frame) {
    for (engine::Node* node : nodes) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->isVisible() && sprite->getSpriteFrameName() == frame) {
            return sprite;
        }
    }
    return nullptr;
}

// The open level with the highest number, or null.
const LevelButton* highestOpenLevel(const std::vector<engine::Node*>& nodes) {
    const LevelButton* highest = nullptr;
    for (engine::Node* node : nodes) {
        auto* button = dynamic_cast<LevelButton*>(node);
        if (button && !button->getIsLock() &&
            (!highest || button->getLevelId() > highest->getLevelId())) {
            highest = button;
        }
    }
    return highest;
}

}  // namespace

std::optional<CellPos> Bot::largestGroup(const BoardCells& board) {
    // Marks are set on a copy, so the caller's board keeps its own. Marks already on that board
    // are carried over, and those cells are not tried as a start.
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
            // The strict comparison keeps the first of equal groups. With sizes 2, 4 and 4 in scan
            // order, 2 > 2 fails, the first 4 is taken, and the second fails 4 > 4.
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

// The result dialogs' buttons first, since they lie over a board.
engine::Vec2 Bot::wayOn(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    // A null root leaves the list empty, so every search below misses and the fixed point at the
    // end is returned.
    if (root) {
        collect(root, nodes);
    }
    for (const char* frame : {"next_btn.png", "again_btn.png"}) {
        if (const engine::Node* button = spriteWithFrame(nodes, frame)) {
            return worldCentre(button);
        }
    }
    if (const LevelButton* level = highestOpenLevel(nodes)) {
        return worldCentre(level->getIcon());
    }
    if (const engine::Node* card = spriteWithFrame(nodes, "choice_item_bg.png")) {
        return worldCentre(card);
    }
    return {240, 400};
}

std::optional<engine::Vec2> Bot::nextTap(engine::Node* root, long frame) const {
    PopNodeLayer* board = findBoard(root);
    if (board && GameScene::acceptsTaps()) {
        // A board that takes no click now, or has no group large enough, gives no tap at all; it
        // does not fall through to wayOn.
        std::optional<CellPos> cell =
            board->getCanClick() ? largestGroup(board->getCells()) : std::nullopt;
        if (!cell) {
            return std::nullopt;
        }
        // The half moves the point from the cell's corner to its centre: column 2, row 0 gives 2.5
        // and 0.5 cell sizes in the board's own space.
        engine::Vec2 centre(kCellSize * (cell->col + 0.5f), kCellSize * (cell->row + 0.5f));
        return board->convertToWorldSpace(centre);
    }
    // Zero is a multiple of every interval, so it is ruled out by name; the first tap here comes
    // at frame 60, then 120.
    if (frame == 0 || frame % kTapInterval != 0) {
        return std::nullopt;
    }
    return wayOn(root);
}
