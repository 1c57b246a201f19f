#pragma once

#include <variant>
#include <vector>

#include "game/board/BoardCells.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelOutcome.h"

// What a level did in answer to a tap, a prop or a step of its clock, one event for each
// thing that happened, in the order it happened. The level draws and plays nothing: the
// scenes apply its events to their nodes, sounds and the session.

/// A group popped by a tap, or every tile of one colour removed by the colour prop.
struct Popped {
    /// The cells popped, in the order found: the tapped cell first; for the prop row by
    /// row from the bottom left.
    std::vector<CellPos> cells;
    int colour = 0;
    /// The points the pop earned.
    int points = 0;
    bool byProp = false;
    /// The voice line, 0 or 1, that a tapped group of colour 1 calls for while the sound
    /// is on; -1 for none.
    int voice = -1;
};

/// A tap on a single tile or a pair: nothing pops, and the combo count starts again.
struct Refused {
    CellPos cell;
};

/// A pop that makes a combo of three or more in a row.
struct ComboReached {
    int combo = 0;
    /// The cell beside whose corner the feedback stands: the tapped cell, or the prop's
    /// first.
    CellPos at;
    /// The praise word (0 to 4) that a combo of six or more shows, or -1.
    int praise = -1;
};

/// The tiles above the popped cells fell onto them, and the popped tiles rose to the top
/// of their columns, in these swaps.
struct Fell {
    std::vector<CellSwap> swaps;
};

/// One popped cell and the colour it is refilled with.
struct Refill {
    CellPos cell;
    int colour = 0;
};

/// Every popped cell, now at the top of its column, refilled, row by row from the bottom.
struct Refilled {
    std::vector<Refill> cells;
};

/// The rest after a pop is over: every tile stands on its cell again.
struct Settled {};

/// The board came to rest without a group of three: nothing can pop but the colour prop,
/// until the next pop or the level's end.
struct BoardDead {};

/// The clock ran out and the level is judged; no play follows.
struct Judged {
    LevelOutcome outcome;
};

using LevelEvent =
    std::variant<Popped, Refused, ComboReached, Fell, Refilled, Settled, BoardDead, Judged>;
using LevelEvents = std::vector<LevelEvent>;
