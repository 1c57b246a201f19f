/*
 * Drives the bot policies by hand, with no level and no screen. The tests make a policy from a
 * name and a seed, then feed it frames holding a board, a ready flag, the time left and the time
 * passed. A helper steps a simulated clock of 60 frames a second and collects the moves that are
 * not waits. Those moves are never applied to the board, so a policy sees the same groups from the
 * first frame to the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/bots/BotRules.h"
#include "desktop/bots/Policies.h"

namespace {

// Four columns of two colours in stripes: every column is a group of three.
BoardCells stripes() {
    BoardCells board;
    board.rows = 3;
    board.cols = 4;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            board.at({r, c}).colour = 1 + c % 2;
        }
    }
    return board;
}

struct Moment {
    double now;
    BotMove move;
};

/// Asks `policy` for a move every frame of `seconds` of a level on a board that is always
/// ready; the clock runs down from 30 s. Returns the frames that did something.
std::vector<Moment> playFor(BotPolicy& policy, double seconds, const BoardCells& board) {
    // startLevel comes before the first frame, so one policy can be played through several levels
    // in a row. For 12 seconds the loop runs frames 0 to 719, and the time left falls from 30 to
    // just over 18.
    std::vector<Moment> moves;
    policy.startLevel(0);
    for (int frame = 0; frame < seconds * 60; ++frame) {
        const double now = frame / 60.0;
        BotMove move = policy.nextMove({board, true, static_cast<float>(30 - now), now});
        if (move.kind != BotMove::Kind::Wait) {
            moves.push_back({now, move});
        }
    }
    return moves;
}

TEST(BotPolicyTest, EveryNameMakesItsPolicy) {
    for (const std::string& name : policyNames()) {
        std::unique_ptr<BotPolicy> policy = makePolicy(name, 1);
        // Stops the test on an empty pointer, which the next line would otherwise dereference.
        ASSERT_TRUE(policy) << name;
        EXPECT_EQ(policy->name(), name);
    }
    EXPECT_FALSE(makePolicy("clairvoyant", 1));
}

TEST(BotPolicyTest, GreedyTapsTheLargestGroupWheneverTheBoardIsReady) {
    std::unique_ptr<BotPolicy> greedy = makePolicy("greedy", 1);
    BoardCells board = stripes();
    board.at({2, 3}).colour = 2;
    board.at({2, 2}).colour = 2;  // joins columns 1 and 3: seven tiles
    BotMove move = greedy->nextMove({board, true, 30, 0});
    EXPECT_EQ(move.kind, BotMove::Kind::TapCell);
    EXPECT_EQ(move.cell, (CellPos{0, 1})) << "the first cell met of the largest group";
    EXPECT_EQ(greedy->nextMove({board, false, 30, 0}).kind, BotMove::Kind::Wait);
}

TEST(BotPolicyTest, PlayerWaitsAReactionTimeBetweenMovesAndTapsOnlyGroups) {
    std::unique_ptr<BotPolicy> player = makePolicy("player", 7);
    const BoardCells board = stripes();
    std::vector<Moment> moves = playFor(*player, 12, board);
    ASSERT_GT(moves.size(), 8u);
    // The count follows from the longest gap: at 1.2 s plus a frame, about 1.217 s, the ninth move
    // still comes at 10.95 s, inside the 12 played.
    EXPECT_GE(moves.front().now, 0.3);
    for (size_t i = 1; i < moves.size(); ++i) {
        const double gap = moves[i].now - moves[i - 1].now;
        EXPECT_GE(gap, 0.3 - 1e-9) << "move " << i;
        // A move can only fall on a frame, so a wait of 1.2 s may end up to one frame late.
        EXPECT_LE(gap, 1.2 + 1.0 / 60) << "move " << i;
    }
    for (const Moment& m : moves) {
        ASSERT_EQ(m.move.kind, BotMove::Kind::TapCell) << "no prop before half the clock";
        EXPECT_EQ(board.at(m.move.cell).colour, 1 + m.move.cell.col % 2);
    }
}

TEST(BotPolicyTest, PlayerPressesEachPropOnceALevel) {
    std::unique_ptr<BotPolicy> player = makePolicy("player", 7);
    // The second round uses the same policy object, so it passes only if startLevel makes both
    // props available again.
    for (int level = 0; level < 2; ++level) {
        std::vector<Moment> moves = playFor(*player, 29.9, stripes());
        std::vector<double> timeProp, colourProp;
        for (const Moment& m : moves) {
            if (m.move.kind == BotMove::Kind::UseProp) {
                (m.move.prop == Prop::Time ? timeProp : colourProp).push_back(m.now);
            }
        }
        ASSERT_EQ(timeProp.size(), 1u) << "level " << level;
        EXPECT_GT(timeProp[0], 25.0) << "under 5 s left";
        ASSERT_EQ(colourProp.size(), 1u) << "level " << level;
        EXPECT_GT(colourProp[0], 15.0) << "past half the clock";
    }
}

TEST(BotPolicyTest, PlayerPressesTheColourPropWhenNoGroupIsLeft) {
    std::unique_ptr<BotPolicy> player = makePolicy("player", 3);
    BoardCells pairs;
    pairs.rows = 2;
    pairs.cols = 2;
    for (CellState& cell : pairs.cells) {
        cell.colour = 1;
    }
    pairs.at({0, 1}).colour = 2;
    pairs.at({1, 0}).colour = 2;
    // Five seconds leave 25 on the clock, well above half, so only the lack of a group can explain
    // the press.
    std::vector<Moment> moves = playFor(*player, 5, pairs);
    ASSERT_EQ(moves.size(), 1u) << "one press, then nothing to tap";
    EXPECT_EQ(moves[0].move.kind, BotMove::Kind::UseProp);
    EXPECT_EQ(moves[0].move.prop, Prop::Colour);
}

TEST(BotPolicyTest, PlayerRepeatsItsMovesFromTheSameSeedOnly) {
    // Writes each move as its frame and cell, such as "45:01 " for row 0, column 1 at 0.75 s, so a
    // difference in either timing or choice shows. Ten seconds end before half the clock, where
    // the moves are taps and the cell has a meaning.
    auto cellsOf = [](std::uint64_t seed) {
        std::unique_ptr<BotPolicy> player = makePolicy("player", seed);
        std::string out;
        for (const Moment& m : playFor(*player, 10, stripes())) {
            out += std::to_string(static_cast<int>(m.now * 60)) + ":" +
                   std::to_string(m.move.cell.row) + std::to_string(m.move.cell.col) + " ";
        }
        return out;
    };
    EXPECT_EQ(cellsOf(11), cellsOf(11));
    EXPECT_NE(cellsOf(11), cellsOf(12));
}

}  // namespace
