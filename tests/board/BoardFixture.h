#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/LevelModel.h"
#include "tests/harness/Harness.h"

class PopNodeLayer;

/// A headless engine with the sprite sheet loaded, sound on, and a board showing a level
/// on a drawn board whose clock runs with the frames, as the game scene runs it.
class BoardFixture : public ::testing::Test {
public:
    /// Returns the design position of board point `local`.
    static engine::Vec2 onScreen(const engine::Vec2& local);

protected:
    BoardFixture();
    ~BoardFixture() override;

    /// Runs a scene holding a new board at (10, 90) that shows a started level of
    /// `colours` colours on `rowsTopFirst` (one digit a tile, the top row first) and returns
    /// the board (owned by the scene).
    PopNodeLayer* showBoard(const std::vector<std::string>& rowsTopFirst, int colours = 3);
    /// Taps the centre of cell (`row`, `col`) of the board shown.
    void tapCell(int row, int col);

    harness::Harness m_harness;
    LevelModel m_level;
};
