/*
 * Checks the bot's two decisions: which cell to tap and on which frames. Boards are written as
 * rows of digits and turned into BoardCells by boardOf, then handed to the static group search.
 * The timing test needs a Bot object and feeds it frame numbers in rising order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bot.h"

namespace {

/// A board from rows of colour digits, the first string the top row.
BoardCells boardOf(const std::vector<std::string>& rows) {
    BoardCells board;
    board.rows = static_cast<int>(rows.size());
    board.cols = static_cast<int>(rows.front().size());
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            // Row 0 is the bottom of the board but the last string, so the rows are flipped: with
            // three rows, the first string becomes row 2. All strings must be as long as the
            // first.
            board.at({board.rows - 1 - r, c}).colour = rows[r][c] - '0';
        }
    }
    return board;
}

TEST(BotTest, PicksACellOfTheLargestGroup) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CellPos expected;
    };
    // The expected cell is the first of its group, going up from row 0 and left to right. In the
    // first case four 2s beat three 3s, and (1, 0) is their lowest, leftmost cell. In the last,
    // three groups of three tie, and the 2s win because (0, 3) is met first.
    const Case cases[] = {
        {"the larger of two", {"1123", "2223", "1413"}, CellPos{1, 0}},
        {"a group that bends", {"3121", "3222", "3331"}, CellPos{0, 0}},
        {"ties go to the first found", {"1112", "3332", "4562"}, CellPos{0, 3}},
    };
    for (const Case& c : cases) {
        std::optional<CellPos> pick = Bot::largestGroup(boardOf(c.rows));
        ASSERT_TRUE(pick) << c.name;
        EXPECT_EQ(*pick, c.expected) << c.name << ": row " << pick->row << " col " << pick->col;
    }
}

TEST(BotTest, NoPickWhenEveryGroupIsTooSmall) {
    // Equal colours meet only in pairs here, and a group needs three.
    EXPECT_FALSE(Bot::largestGroup(boardOf({"1221", "2112", "1221"})));
}

TEST(BotTest, LeavesTheBoardItIsGivenAlone) {
    BoardCells board = boardOf({"111", "222"});
    Bot::largestGroup(board);
    // The cells have a mark, and none may be left set on the caller's board after a search.
    for (const CellState& cell : board.cells) {
        EXPECT_FALSE(cell.marked);
    }
}

TEST(BotTest, TapsOnceASecond) {
    Bot bot;
    std::vector<long> taps;
    for (long frame = 0; frame < 200; ++frame) {
        if (bot.nextTap(frame)) {
            taps.push_back(frame);
        }
    }
    // Sixty frames apart, with no tap on frame 0; the next would come at 240, past the loop.
    EXPECT_EQ(taps, (std::vector<long>{60, 120, 180}));
}

}  // namespace
