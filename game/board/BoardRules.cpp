/*
 * Computes groups, points, falling tiles and feedback positions from plain values, keeping no
 * state between calls. A pop runs in stages over the same board: searchGroup marks cells,
 * gravityPass lifts the marked ones to the top of their columns, and the caller then refills and
 * unmarks them. The mark is thus the shared signal between the stages, and colours are compared
 * only on unmarked cells.
 */
#include "game/board/BoardRules.h"

#include <cmath>
#include <utility>

namespace {

// The group joins this neighbour when it has the colour and is not in the group yet.
bool joinsGroup(const BoardCells& board, CellPos pos, int colour) {
    const CellState& cell = board.at(pos);
    return !cell.marked && cell.colour == colour;
}

// The lowest row above `row` in `col` holding an unmarked tile, or -1.
int lowestUnmarkedAbove(const BoardCells& board, int row, int col) {
    for (int k = row + 1; k < board.rows; ++k) {
        if (!board.at({k, col}).marked) {
            return k;
        }
    }
    return -1;
}

}  // namespace

// The caller marks `from` and puts it in `group` first, as only neighbours are added here. Marking
// a cell before searching from it ends the recursion: each cell joins at most once, so the depth
// is bounded by the number of cells.
void searchGroup(BoardCells& board, CellPos from, int colour, std::vector<CellPos>& group) {
    const int r = from.row;
    const int c = from.col;
    CellPos neighbours[4];
    int count = 0;
    if (r + 1 < board.rows) {
        neighbours[count++] = {r + 1, c};
    }
    if (r - 1 >= 0) {
        neighbours[count++] = {r - 1, c};
    }
    if (c - 1 >= 0) {
        neighbours[count++] = {r, c - 1};
    }
    if (c + 1 < board.cols) {
        neighbours[count++] = {r, c + 1};
    }
    for (int n = 0; n < count; ++n) {
        const CellPos next = neighbours[n];
        if (joinsGroup(board, next, colour)) {
            board.at(next).marked = true;
            group.push_back(next);
            searchGroup(board, next, colour, group);
        }
    }
}

// Every group of three or more joined tiles has a tile joined to two others of it (a
// connected set of three cells has a middle), so one look at each cell's neighbours does.
bool holdsGroup(const BoardCells& board) {
    static_assert(kSmallestGroup == 3, "the middle tile's two neighbours make the group");
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            const CellState& cell = board.at({r, c});
            if (cell.marked || cell.colour == 0) {
                continue;
            }
            auto joins = [&board, &cell](int row, int col) {
                return joinsGroup(board, {row, col}, cell.colour);
            };
            // Each bounds test comes before its lookup, so no cell outside the board is read; the
            // four results add up as 0 or 1.
            const int same = (r + 1 < board.rows && joins(r + 1, c)) + (r > 0 && joins(r - 1, c)) +
                             (c > 0 && joins(r, c - 1)) + (c + 1 < board.cols && joins(r, c + 1));
            if (same >= 2) {
                return true;
            }
        }
    }
    return false;
}

int groupPoints(int colour, int size) {
    // Six tiles of colour 1 earn 100 x 6 + 50 x 2 = 700, six of another colour 60 x 6 + 20 x 2 =
    // 400. Four tiles earn no extra.
    const int perTile = colour == 1 ? 100 : 60;
    const int beyondFour = colour == 1 ? 50 : 20;
    return perTile * size + (size > 4 ? beyondFour * (size - 4) : 0);
}

int colourPropPoints(int removed) {
    return 1000 + 60 * removed;
}

std::vector<CellSwap> gravityPass(BoardCells& board) {
    std::vector<CellSwap> swaps;
    for (int i = 0; i < board.rows; ++i) {
        for (int j = 0; j < board.cols; ++j) {
            if (!board.at({i, j}).marked) {
                continue;
            }
            // Taking the nearest unmarked tile keeps the falling tiles in order. A column marked,
            // A, marked, B from the bottom swaps rows 0 and 1, then rows 1 and 3, and ends as A,
            // B, marked, marked.
            const int k = lowestUnmarkedAbove(board, i, j);
            if (k < 0) {
                continue;
            }
            std::swap(board.at({i, j}), board.at({k, j}));
            swaps.push_back({i, j, k});
        }
    }
    return swaps;
}

std::optional<CellPos> cellAtPoint(const engine::Vec2& point, int rows, int cols) {
    const float width = cols * kCellSize;
    const float height = rows * kCellSize;
    // Must come before the casts below, since converting a NaN or a huge float to int is
    // undefined.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0 || point.y < 0 ||
        point.x > width || point.y > height) {
        return std::nullopt;
    }
    const CellPos cell{static_cast<int>(point.y / kCellSize),
                       static_cast<int>(point.x / kCellSize)};
    if (cell.row >= rows || cell.col >= cols) {
        return std::nullopt;  // exactly on the top or right edge
    }
    return cell;
}

std::optional<CellPos> propCell(int k, int rows, int cols) {
    // k = 1 gives element 8, row 1, column 1; k = 7 gives element 56, row 8, column 0, which
    // exists only on a board of nine rows.
    const int index = 8 * k;
    const CellPos cell{index / kMaxCols, index % kMaxCols};
    if (k <= 0 || cell.row >= rows || cell.col >= cols) {
        return std::nullopt;
    }
    return cell;
}

ComboPlacement placeCombo(engine::Vec2 p, const engine::Size& count, const engine::Size& picture,
                          float boardWidth) {
    // The count's left edge ends at p.x - count.width and the picture's right edge at p.x +
    // picture.width, so these limits keep both within the board's width. The height is not
    // limited.
    if (p.x < count.width) {
        p.x = count.width;
    } else if (p.x > boardWidth - picture.width) {
        p.x = boardWidth - picture.width;
    }
    return {p + engine::Vec2(-count.width / 2, 2 * count.height),
            p + engine::Vec2(picture.width / 2, picture.height / 2)};
}

engine::Vec2 praisePosition(const engine::Size& boardSize) {
    return {boardSize.width / 2, boardSize.height - 50};
}
