#pragma once

#include <array>

/// Board geometry shared by the rules and the board layer.
constexpr int kMaxRows = 9;
constexpr int kMaxCols = 7;
/// Every cell is kCellSize x kCellSize design units.
constexpr float kCellSize = 68;

/// A cell by row (0 = bottom) and column (0 = left).
struct CellPos {
    int row = 0;
    int col = 0;

    bool operator==(const CellPos& other) const { return row == other.row && col == other.col; }
};

/// What the rules know of one cell's tile: its colour and whether it is marked.
struct CellState {
    int colour = 0;
    bool marked = false;
};

/// A board as plain data for the rules: rows x cols cells, cell (r, c) at element
/// kMaxCols x r + c as in the board layer's cell array.
struct BoardCells {
    int rows = 0;
    int cols = 0;
    std::array<CellState, kMaxRows * kMaxCols> cells{};

    /// Returns whether `pos` is one of this board's cells.
    bool contains(CellPos pos) const {
        return pos.row >= 0 && pos.row < rows && pos.col >= 0 && pos.col < cols;
    }
    /// Returns the cell at `pos`, owned by this board.
    CellState& at(CellPos pos) { return cells[kMaxCols * pos.row + pos.col]; }
    /// Returns the cell at `pos`, owned by this board.
    const CellState& at(CellPos pos) const { return cells[kMaxCols * pos.row + pos.col]; }
};
