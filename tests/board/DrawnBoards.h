#pragma once

#include <string>
#include <vector>

// Boards drawn as they are seen, the top row first, for the board's and the level's tests.

/// Level 1's size, 8 x 7. Read bottom up: a group of three 2s and one of five 1s on row 0,
/// an L of three 3s at the left, a pair of 4s at the top, singles everywhere else. Colour 5
/// stands at cell (2, 2), 19 times on the board.
inline const std::vector<std::string> kMixedBoard = {
    "4474747",  // row 7
    "5656565",  //
    "6565656",  //
    "5656565",  //
    "6565656",  // row 3
    "3656565",  //
    "3365651",  //
    "2221111",  // row 0
};

/// Level 1's size, in stripes of one colour a row: every tap on row 0 pops the row.
inline const std::vector<std::string> kStripedBoard = {
    "3333333", "2222222", "1111111", "3333333", "2222222", "1111111", "3333333", "2222222",
};
