/*
 * Answers the policies' questions about one board and one clock reading, keeping no state between
 * calls. The searches work on a marked copy of the cells, and whether a prop was already used has
 * to be passed in.
 */
#include "desktop/bots/BotRules.h"

#include "game/board/BoardRules.h"

namespace {

constexpr float kTimePropBelow = 5.0f;
constexpr float kColourPropBelow = 15.0f;
constexpr double kFastestReaction = 0.3;
constexpr double kSlowestReaction = 1.2;

}  // namespace

std::vector<std::vector<CellPos>> poppableGroups(const BoardCells& board) {
    BoardCells search = board;  // marked cells are tiles on their way out: never tapped
    std::vector<std::vector<CellPos>> groups;
    for (int row = 0; row < search.rows; ++row) {
        for (int col = 0; col < search.cols; ++col) {
            CellPos start{row, col};
            CellState& cell = search.at(start);
            if (cell.marked || cell.colour == 0) {
                continue;
            }
            // The search starts from a cell already marked and listed, so the group's front is the
            // cell the scan met first.
            cell.marked = true;
            std::vector<CellPos> group{start};
            searchGroup(search, start, cell.colour, group);
            if (group.size() >= kSmallestGroup) {
                groups.push_back(std::move(group));
            }
        }
    }
    return groups;
}

std::optional<CellPos> largestGroup(const BoardCells& board) {
    std::optional<CellPos> best;
    size_t bestSize = 0;
    for (const std::vector<CellPos>& group : poppableGroups(board)) {
        // Strictly greater keeps the earlier of equals: sizes 3, 5, 5 give the second group.
        if (group.size() > bestSize) {
            bestSize = group.size();
            best = group.front();
        }
    }
    return best;
}

double reactionSeconds(double unit) {
    // A draw of 0.5 gives 0.3 + 0.9 * 0.5 = 0.75 s.
    return kFastestReaction + (kSlowestReaction - kFastestReaction) * unit;
}

double unitOf(std::uint64_t draw) {
    // Dropping 11 of 64 bits leaves 53, which a double holds exactly, so the result cannot round
    // up to 1.
    return static_cast<double>(draw >> 11) * 0x1.0p-53;
}

bool wantsTimeProp(float secondsLeft, bool usedThisLevel) {
    return !usedThisLevel && secondsLeft < kTimePropBelow;
}

bool wantsColourProp(float secondsLeft, bool boardHasGroup, bool usedThisLevel) {
    return !usedThisLevel && (!boardHasGroup || secondsLeft < kColourPropBelow);
}
