/*
 * Checks the board's rules as plain functions on small drawn boards, without an engine or a scene.
 * Boards are drawn with the top row first while cells count rows from the bottom, so the last
 * string is row 0. Group search and gravity change the board they are given, so the tests build a
 * new board or pass a copy for each run. The quick test for a live board is also compared with a
 * slower search built on the group search itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/board/BoardRules.h"
#include "tests/harness/BoardDrawing.h"

namespace {

using harness::boardOf;

// The group of the tapped cell, found the way the board does it: tapped cell first.
std::vector<CellPos> groupAt(BoardCells& board, CellPos tapped) {
    std::vector<CellPos> group{tapped};
    // The start is marked before the search so that it cannot be added a second time. The marks
    // stay on the caller's board, and a later search there passes over those cells.
    board.at(tapped).marked = true;
    searchGroup(board, tapped, board.at(tapped).colour, group);
    return group;
}

// One string holds the cells in the order found, so a comparison checks the path as well as the
// members and a failure prints both.
std::string text(const std::vector<CellPos>& cells) {
    std::string out;
    for (CellPos p : cells) {
        out += "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
    }
    return out;
}

TEST(GroupSearchTest, FindsOrthogonalNeighboursDepthFirstWithTheTappedTileFirst) {
    BoardCells board = boardOf({
        "112",
        "112",
        "122",
    });
    // From (0,0): up to (1,0), up to (2,0), right to (2,1), down to (1,1).
    EXPECT_EQ(text(groupAt(board, {0, 0})), "(0,0)(1,0)(2,0)(2,1)(1,1)");
    // The first search left its marks behind, so the second needs a fresh board.
    BoardCells again = boardOf({"112", "112", "122"});
    // From (2,1) down to (1,1) comes before left to (2,0). From (1,1) the path goes left to (1,0),
    // and there up to (2,0) comes before down to (0,0).
    EXPECT_EQ(text(groupAt(again, {2, 1})), "(2,1)(1,1)(1,0)(2,0)(0,0)");
}

TEST(GroupSearchTest, SizesOfGroupsOnFixtureBoards) {
    // Tapped cells count rows from the bottom: in the first L, {2, 0} is the top left tile and {0,
    // 2} the end of the foot. The ring has 12 cells less the 2 inside, which makes 10.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        CellPos tapped;
        size_t size;
    } cases[] = {
        {"L shape", {"2333", "2333", "2223"}, {2, 0}, 5},
        {"L shape from its foot", {"2333", "2333", "2223"}, {0, 2}, 5},
        {"diagonal corners only", {"1212", "2121", "1212"}, {1, 1}, 1},
        {"a pair", {"3111", "3222"}, {0, 0}, 2},
        {"single", {"123", "231"}, {0, 1}, 1},
        {"ring around another colour", {"1111", "1221", "1111"}, {0, 0}, 10},
        {"whole 9 x 7 board", std::vector<std::string>(9, "4444444"), {4, 3}, 63},
        {"marked tiles never join", {"11x1", "1111"}, {0, 3}, 7},
    };
    for (const auto& c : cases) {
        BoardCells board = boardOf(c.rows);
        std::vector<CellPos> group = groupAt(board, c.tapped);
        EXPECT_EQ(group.size(), c.size) << c.name;
        EXPECT_EQ(group.front(), c.tapped) << c.name;
        for (CellPos p : group) {
            // A cell reached along two paths, as in the ring or the full board, must still be
            // listed once.
            EXPECT_EQ(std::count(group.begin(), group.end(), p), 1) << c.name << " " << text({p});
            EXPECT_TRUE(board.at(p).marked) << c.name;
        }
    }
}

// Whether `board` holds a group of three, found the long way: a search from every cell.
bool anyGroupSearched(BoardCells board) {
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.cols; ++c) {
            // The board is a copy whose marks build up over the loop. A tile already found in a
            // group that was too small is skipped, which loses nothing, since a search takes in
            // the whole connected group.
            if (!board.at({r, c}).marked && board.at({r, c}).colour != 0 &&
                groupAt(board, {r, c}).size() >= kSmallestGroup) {
                return true;
            }
        }
    }
    return false;
}

TEST(DeadBoardTest, ABoardIsLiveOnlyWithAGroupOfThree) {
    // Each row is shifted by two colours from the one above, so no two neighbours match, even
    // where the pattern repeats.
    const std::vector<std::string> sixColoursDead = {
        "1234561", "3456123", "5612345", "1234561", "3456123",
        "5612345", "1234561", "3456123", "5612345",
    };
    // In the live board of 3 colours, (1,1), (1,2) and (2,2) are all 1 and form an L of exactly
    // three. The dead boards with pairs show that two matching neighbours are not enough.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool live;
    } cases[] = {
        {"3 colours, dead", {"1231231", "2312312", "3123123", "1231231"}, false},
        {"3 colours, pairs beside pairs", {"1122", "2211", "1122"}, false},
        {"3 colours, live", {"1231231", "2312312", "3113123", "1231231"}, true},
        {"4 colours, dead", {"1234123", "3412341", "1234123", "3412341"}, false},
        {"5 colours, dead", {"1234512", "3451234", "5123451", "2345123"}, false},
        {"5 colours, live by an L", {"1234512", "3451234", "5123551", "2345153"}, true},
        {"6 colours, dead on 9 x 7", sixColoursDead, false},
        {"6 colours, live in a column", {"1234561", "1345612", "1456123"}, true},
        {"7 colours, dead on 9 x 7",
         {"1234567", "2345671", "3456712", "4567123", "5671234", "6712345", "7123456", "1234567",
          "2345671"},
         false},
        {"7 colours, exactly three in a row in the top right corner",
         {"1234777", "2345612", "3456712", "4567123", "5671234", "6712345", "7123456", "1234567",
          "2345671"},
         true},
        {"exactly three in a row", {"2323232", "3211123", "2323232"}, true},
        {"exactly three in an L", {"2121", "1212", "1121", "2212"}, true},
        {"an L in the bottom left corner", {"3232", "1323", "1123"}, true},
        {"pairs that touch at a corner only", {"1221", "2112", "1221"}, false},
        {"marked tiles never join", {"1x1", "2x2"}, false},
        {"a single cell", {"1"}, false},
    };
    for (const auto& c : cases) {
        const BoardCells board = boardOf(c.rows);
        EXPECT_EQ(holdsGroup(board), c.live) << c.name;
        // The slow search confirms the label itself, so a badly drawn case shows up apart from an
        // error in holdsGroup().
        EXPECT_EQ(anyGroupSearched(board), c.live) << c.name << " (the fixture)";
    }
}

// The rule looks at each tile's neighbours only; on boards drawn at random it must agree
// with a search for groups everywhere.
TEST(DeadBoardTest, TheNeighboursRuleAgreesWithASearchOnRandomBoards) {
    // The seed is fixed and the standard defines this generator's output, so a failing board
    // number can be reproduced.
    std::mt19937 random(20270103);
    int dead = 0;
    for (int i = 0; i < 2000; ++i) {
        BoardCells board;
        // Rows alternate between 8 and 9 while colours cycle through 3 to 7, so each of the 10
        // combinations comes up 200 times.
        board.rows = 8 + i % 2;
        board.cols = kMaxCols;
        const int colours = 3 + i % 5;
        for (CellState& cell : board.cells) {
            cell.colour = 1 + static_cast<int>(random() % colours);
        }
        const bool live = holdsGroup(board);
        dead += live ? 0 : 1;
        ASSERT_EQ(live, anyGroupSearched(board)) << "board " << i << ", " << colours << " colours";
    }
    // Without a dead board among them, a rule that answered true for everything would pass.
    EXPECT_GT(dead, 0) << "some boards of many colours are dead";
}

TEST(ScoreTest, PointsPerGroupSizeForBothKindsOfColour) {
    // Colour 1 earns 100 a tile up to four tiles and 150 for each one more: 5 tiles give 400 + 150
    // = 550. The other colours earn 60 and then 80: 5 tiles give 240 + 80 = 320.
    const struct {
        int size;
        int colourOne;
        int other;
    } rows[] = {{3, 300, 180}, {4, 400, 240},  {5, 550, 320},  {6, 700, 400},
                {7, 850, 480}, {8, 1000, 560}, {9, 1150, 640}, {10, 1300, 720}};
    for (const auto& row : rows) {
        EXPECT_EQ(groupPoints(1, row.size), row.colourOne) << "size " << row.size;
        for (int colour = 2; colour <= 7; ++colour) {
            EXPECT_EQ(groupPoints(colour, row.size), row.other)
                << "size " << row.size << " colour " << colour;
        }
    }
    // Twelve tiles add 720 to the 1000 that is given even when no tile is removed.
    EXPECT_EQ(colourPropPoints(12), 1720);
    EXPECT_EQ(colourPropPoints(0), 1000);
}

// The colour of every cell after the pass, as a board drawing; marked cells show 'x'.
std::vector<std::string> drawing(const BoardCells& board) {
    std::vector<std::string> rows;
    // Rows are written from the highest down, so the result can be compared directly with a
    // drawing given to boardOf().
    for (int r = board.rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < board.cols; ++c) {
            const CellState& cell = board.at({r, c});
            // The mark hides the colour, so the tests don't depend on what colour a popped cell
            // keeps.
            line += cell.marked ? 'x' : static_cast<char>('0' + cell.colour);
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(GravityTest, SurvivorsFallInOrderAndPoppedCellsEndAtTheTop) {
    // In the case of several columns, the left one reads 1, x, 4, x from the top and becomes x, x,
    // 1, 4. Each column settles by itself and its survivors keep their order.
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"bottom three of a column",
         {"8", "7", "6", "5", "4", "x", "x", "x"},
         {"x", "x", "x", "8", "7", "6", "5", "4"}},
        {"gaps at rows 0, 1 and 3",
         {"8", "7", "6", "5", "x", "3", "x", "x"},
         {"x", "x", "x", "8", "7", "6", "5", "3"}},
        {"top tile",
         {"x", "7", "6", "5", "4", "3", "2", "1"},
         {"x", "7", "6", "5", "4", "3", "2", "1"}},
        {"several columns", {"123", "x5x", "4x6", "xx7"}, {"xxx", "xx3", "126", "457"}},
        {"nothing marked", {"12", "34"}, {"12", "34"}},
        {"whole column", {"x1", "x2"}, {"x1", "x2"}},
    };
    for (const auto& c : cases) {
        BoardCells board = boardOf(c.before);
        gravityPass(board);
        EXPECT_EQ(drawing(board), c.after) << c.name;
    }
}

TEST(GravityTest, SwapsAreMadeCellByCellFromTheBottomUp) {
    BoardCells board = boardOf({"8", "7", "6", "5", "x", "3", "x", "x"});
    std::vector<CellSwap> swaps = gravityPass(board);
    std::vector<std::string> made;
    for (const CellSwap& s : swaps) {
        made.push_back(std::to_string(s.row) + "<-" + std::to_string(s.fromRow));
    }
    // From the bottom the column is x, x, 3, x, 5, 6, 7, 8. The 3 drops from row 2 to row 0, which
    // frees row 2 for the 6 from row 5, so the swaps only give the right board when applied in
    // this order.
    EXPECT_EQ(made, (std::vector<std::string>{"0<-2", "1<-4", "2<-5", "3<-6", "4<-7"}));
    for (const CellSwap& s : swaps) {
        EXPECT_EQ(s.col, 0);
    }
}

TEST(TapTest, PointsMapToCellsAndEdgesOutsideTheCellsAreIgnored) {
    // A cell owns its left and bottom edges but not its right and top ones: 68 belongs to cell 1,
    // while 476 = 7 x 68 and 544 = 8 x 68 are already outside. The row and column given for a miss
    // are not compared.
    const struct {
        float x, y;
        bool hit;
        int row, col;
    } cases[] = {
        {0, 0, true, 0, 0},
        {67.9f, 67.9f, true, 0, 0},
        {68, 68, true, 1, 1},
        {475.9f, 10, true, 0, 6},
        {476, 10, false, 0, 0},
        {10, 543.9f, true, 7, 0},
        {10, 544, false, 0, 0},
        {-0.1f, 10, false, 0, 0},
        {10, -0.1f, false, 0, 0},
        {476.1f, 10, false, 0, 0},
        {240, 600, false, 0, 0},
        // What a broken input script or touch driver may hand in.
        {NAN, NAN, false, 0, 0},
        {10, NAN, false, 0, 0},
        {NAN, 10, false, 0, 0},
        {INFINITY, -INFINITY, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Comparisons such as x < 0 or x >= width are false for NaN, so a range check that only
        // rejects on those would let it through to a cell index.
        std::optional<CellPos> cell = cellAtPoint({c.x, c.y}, 8, 7);
        std::string at = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        ASSERT_EQ(cell.has_value(), c.hit) << at;
        if (c.hit) {
            EXPECT_EQ(*cell, (CellPos{c.row, c.col})) << at;
        }
    }
    // A ninth row extends the board to 612, so a height that misses on 8 rows now hits row 8.
    EXPECT_EQ(cellAtPoint({10, 611.9f}, 9, 7), (CellPos{8, 0}));
}

TEST(ColourPropTest, TheColourComesFromTheDiagonalCells) {
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(propCell(k, 8, 7), (CellPos{k, k})) << "k " << k;
    }
    // Column 7 doesn't exist on a board 7 wide, so k = 7 takes (8, 0) instead of the diagonal.
    // With only 8 rows that cell is missing too, and there is no result.
    EXPECT_EQ(propCell(7, 9, 7), (CellPos{8, 0}));
    EXPECT_EQ(propCell(7, 8, 7), std::nullopt);
    EXPECT_EQ(propCell(0, 8, 7), std::nullopt);
    EXPECT_EQ(propCell(-1, 8, 7), std::nullopt);
    EXPECT_EQ(propCell(8, 9, 7), std::nullopt);
}

TEST(ComboPlacementTest, FeedbackStaysInsideTheBoard) {
    const engine::Size picture(150, 60);
    const struct {
        const char* name;
        float px;
        int digits;
        // The count stands to the left of the picture, so in column 0 the picture moves right by
        // the count's width: 33 for one digit, 66 for two. In column 6 the picture would end at
        // 408 + 150 = 558, so it moves back to 326 to end at 476.
        float placedX;
    } cases[] = {
        {"column 0, count 3", 0, 1, 33},
        {"column 0, count 12", 0, 2, 66},
        {"column 3", 204, 1, 204},
        {"column 6, wide picture", 408, 1, 476 - 150},
    };
    for (const auto& c : cases) {
        const engine::Size count(33.0f * c.digits, 50);
        ComboPlacement placed = placeCombo({c.px, 136}, count, picture, 476);
        // Positions are centres: half the picture is 75 x 30, and the count's right edge touches
        // the picture's left edge.
        EXPECT_EQ(placed.picture, engine::Vec2(c.placedX + 75, 136 + 30)) << c.name;
        EXPECT_EQ(placed.count, engine::Vec2(c.placedX - count.width / 2, 136 + 100)) << c.name;
    }
    // A picture no wider than a cell leaves column 6 where it is.
    EXPECT_EQ(placeCombo({408, 0}, {33, 50}, {68, 40}, 476).picture, engine::Vec2(442, 20));
    // The praise is centred across the board, 50 below its top edge, so it rises with a ninth row.
    EXPECT_EQ(praisePosition({476, 544}), engine::Vec2(238, 494));
    EXPECT_EQ(praisePosition({476, 612}), engine::Vec2(238, 562));
}

}  // namespace
