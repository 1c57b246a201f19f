#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/Harness.h"

class PopNodeLayer;

/// A headless engine with the sprite sheet loaded and the session state of a level, as
/// the start screen and the game scene leave it for the board. Sound is on.
class BoardFixture : public ::testing::Test {
public:
    /// Recolours every tile of `board` from a drawing, top row first, one digit a tile.
    static void paint(PopNodeLayer* board, const std::vector<std::string>& rowsTopFirst);
    /// Returns the design position of board point `local`.
    static engine::Vec2 onScreen(const engine::Vec2& local);

protected:
    BoardFixture();
    ~BoardFixture() override;

    /// Fills the session state for `level` of `mode` as the game scene does.
    void startLevel(int mode, int level);
    /// Runs a scene holding a new board at (10, 90), as the game scene places it, and
    /// returns the board (owned by the scene).
    PopNodeLayer* showBoard();
    /// Taps the centre of cell (`row`, `col`) of the board shown.
    void tapCell(int row, int col);
    harness::Harness m_harness;
};
