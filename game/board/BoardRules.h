#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "game/board/BoardCells.h"

// The board's rules as plain functions over plain data; the board layer applies them
// to its tiles and adds what is seen and heard.

/// The board pops groups of this many tiles or more and refuses smaller ones.
constexpr size_t kSmallestGroup = 3;

/// Continues a group search from `from`: visits the cells above, below, left and right
/// of it, in that order; each unmarked one of `colour` is marked, appended to `group`
/// and searched from before the next is visited (depth first).
void searchGroup(BoardCells& board, CellPos from, int colour, std::vector<CellPos>& group);

/// Returns whether `board` holds a group of `kSmallestGroup` (three) or more joined tiles of
/// one colour, that is a tile with two neighbours of its own colour; marked cells and cells
/// without a colour belong to no group.
bool holdsGroup(const BoardCells& board);

/// Returns the points a popped group of `size` tiles of `colour` earns: colour 1 scores
/// 100 a tile plus 50 for each tile beyond 4, other colours 60 plus 20.
int groupPoints(int colour, int size);

/// Returns the points of one use of the colour prop that removed `removed` tiles.
int colourPropPoints(int removed);

/// One step of the gravity pass: the marked tile of (row, col) and the unmarked tile of
/// (fromRow, col) change cells.
struct CellSwap {
    int row;
    int col;
    int fromRow;
};

/// Lets the unmarked tiles of every column fall onto the marked cells below them, cell
/// by cell from the bottom row up, so the marked ones end in the top rows. Changes
/// `board` and returns the swaps in the order made.
std::vector<CellSwap> gravityPass(BoardCells& board);

/// Returns the cell under `point` (board coordinates), or nothing when the point is
/// outside the board, on its top or right edge, or not finite.
std::optional<CellPos> cellAtPoint(const engine::Vec2& point, int rows, int cols);

/// Returns the cell whose colour the colour prop removes for colour number `k`: element
/// 8 x k of the cell array, or nothing when that is no used cell of a rows x cols board.
std::optional<CellPos> propCell(int k, int rows, int cols);

/// Where the combo count and the combo picture go for a pop at `p`.
struct ComboPlacement {
    engine::Vec2 count;
    engine::Vec2 picture;
};

/// Returns the centres of the count (of size `count`) and the combo picture (`picture`)
/// for a pop whose tile corner is `p`, kept inside a board `boardWidth` wide: the
/// picture's lower-left corner on p, the count above and to its left.
ComboPlacement placeCombo(engine::Vec2 p, const engine::Size& count, const engine::Size& picture,
                          float boardWidth);

/// Returns the centre of the praise word on a board of `boardSize`: centred, 50 below
/// the top edge.
engine::Vec2 praisePosition(const engine::Size& boardSize);
