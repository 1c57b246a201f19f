/*
 * Runs one level as a state machine that answers each call with the events it caused. A tap or the
 * colour prop marks cells and goes through pop, which scores, drops and refills the board at once
 * and then starts a rest; step counts down the clock and that rest. All draws come from one seeded
 * generator, so their order is part of the result: adding or moving one changes every later colour
 * for the same seed.
 */
#include "game/board/LevelModel.h"

#include "game/board/BoardRules.h"

namespace {

// Frame times are sums of floats: 30 frames of 1/60 s must count as the rest's 0.5 s.
constexpr double kTimeEpsilon = 1e-6;

// A board of `board`'s size when the cell array holds it, else a board without cells.
BoardCells fitted(const BoardCells& board) {
    // A size the cell array cannot hold becomes 0 x 0, so loops over the cells do nothing and
    // every tap falls outside the board.
    const bool fits =
        board.rows >= 1 && board.rows <= kMaxRows && board.cols >= 1 && board.cols <= kMaxCols;
    return fits ? board : BoardCells{};
}

BoardCells sized(int rows, int cols) {
    BoardCells board;
    board.rows = rows;
    board.cols = cols;
    return fitted(board);
}

}  // namespace

// The delegated constructor has already drawn the art variant when this body draws the colours,
// row by row from the bottom.
LevelModel::LevelModel(const LevelSetup& setup) : LevelModel(setup, sized(setup.rows, setup.cols)) {
    for (int r = 0; r < m_cells.rows; ++r) {
        for (int c = 0; c < m_cells.cols; ++c) {
            m_cells.at({r, c}).colour = m_random.colour(setup.colours);
        }
    }
}

LevelModel::LevelModel(const LevelSetup& setup, const BoardCells& board)
    : m_setup(setup),
      m_random(setup.seed),
      m_cells(fitted(board)),
      m_artVariant(m_random.artVariant()),
      m_secondsLeft(setup.seconds) {}

LevelEvents LevelModel::start() {
    LevelEvents events;
    if (m_state == PlayState::Ready) {
        m_state = PlayState::Playing;
        lookForGroups(events);
    }
    return events;
}

void LevelModel::pause() {
    if (isRunning()) {
        m_state = PlayState::Paused;
    }
}

LevelEvents LevelModel::resume() {
    LevelEvents events;
    if (m_state == PlayState::Paused) {
        m_state = PlayState::Playing;
        lookForGroups(events);
    }
    return events;
}

void LevelModel::lookForGroups(LevelEvents& events) {
    // The flag makes a dead board reported once; a pop or the judging clears it.
    if (!m_boardDead && !holdsGroup(m_cells)) {
        m_boardDead = true;
        events.push_back(BoardDead{});
    }
}

LevelEvents LevelModel::tap(CellPos cell) {
    if (!takesTaps() || !m_cells.contains(cell)) {
        return {};
    }
    const int colour = m_cells.at(cell).colour;
    // The search adds only neighbours, so the start is marked here; otherwise a neighbour would
    // find it again and count it twice.
    m_cells.at(cell).marked = true;
    std::vector<CellPos> group{cell};
    searchGroup(m_cells, cell, colour, group);
    if (group.size() < kSmallestGroup) {
        // The marks are taken back because a later pop would drop and refill these cells as if
        // they had been popped.
        for (CellPos member : group) {
            m_cells.at(member).marked = false;
        }
        m_combo = 0;
        return {Refused{cell}};
    }
    const int voice = colour == 1 && m_setup.soundOn ? m_random.pick(2) : -1;
    return pop(group, groupPoints(colour, static_cast<int>(group.size())), false, voice);
}

LevelEvents LevelModel::useProp(Prop prop) {
    switch (prop) {
        case Prop::Time:
            // Sets the clock back to the level's full time instead of adding to what is left.
            m_secondsLeft = m_setup.seconds;
            ++m_propUses[static_cast<size_t>(Prop::Time)];
            return {};
        case Prop::Colour:
            // Zero asks for a random colour number.
            return removeColour(0);
    }
    return {};
}

LevelEvents LevelModel::removeColour(int k) {
    if (!takesTaps()) {
        return {};
    }
    if (k == 0) {
        k = m_random.colour(m_setup.colours);
    }
    const std::optional<CellPos> source = propCell(k, m_cells.rows, m_cells.cols);
    if (!source) {
        return {};
    }
    // The colour removed is the one found in the source cell, not k itself: k = 2 reads row 2,
    // column 2. That cell always matches, so `removed` is never empty, as pop needs for its first
    // cell.
    const int colour = m_cells.at(*source).colour;
    std::vector<CellPos> removed;
    for (int r = 0; r < m_cells.rows; ++r) {
        for (int c = 0; c < m_cells.cols; ++c) {
            CellState& state = m_cells.at({r, c});
            if (state.colour == colour) {
                state.marked = true;
                removed.push_back({r, c});
            }
        }
    }
    ++m_propUses[static_cast<size_t>(Prop::Colour)];
    return pop(removed, colourPropPoints(static_cast<int>(removed.size())), true, -1);
}

// Every pop, tapped or by the prop, in the order of its draws: the praise word, then the
// refill's colours.
LevelEvents LevelModel::pop(const std::vector<CellPos>& cells, int points, bool byProp, int voice) {
    LevelEvents events;
    // The colour is read now, before the fall and the refill change what this cell holds.
    events.push_back(Popped{cells, m_cells.at(cells.front()).colour, points, byProp, voice});
    m_boardDead = false;
    m_score += points;
    ++m_combo;
    if (m_combo >= 3) {
        const int praise = m_combo > 5 ? m_random.pick(5) : -1;
        events.push_back(ComboReached{m_combo, cells.front(), praise});
    }
    // The fall has to come before the refill, which recolours marked cells where they stand and
    // clears the marks that gravityPass works from.
    events.push_back(Fell{gravityPass(m_cells)});
    events.push_back(refill());
    m_state = PlayState::Resting;
    // Kept apart from the state, so the rest can still run out after the state has moved on to
    // Judged.
    m_resting = true;
    m_restElapsed = 0;
    return events;
}

Refilled LevelModel::refill() {
    Refilled refilled;
    for (int r = 0; r < m_cells.rows; ++r) {
        for (int c = 0; c < m_cells.cols; ++c) {
            CellState& state = m_cells.at({r, c});
            if (state.marked) {
                state.colour = m_random.colour(m_setup.colours);
                state.marked = false;
                refilled.cells.push_back({{r, c}, state.colour});
            }
        }
    }
    return refilled;
}

// The clock goes first: a level that runs out in the frame its rest ends is judged, and
// stays judged when its tiles settle.
LevelEvents LevelModel::step(float dt) {
    LevelEvents events;
    if (isRunning()) {
        if (m_boardDead) {
            m_deadSeconds += dt;
        }
        // The clock also runs during the rest after a pop if isRunning() holds; reaching zero
        // exactly ends the level.
        m_secondsLeft -= dt;
        if (m_secondsLeft <= 0) {
            m_secondsLeft = 0;
            m_state = PlayState::Judged;
            m_boardDead = false;
            m_outcome = judgeScore(m_score, m_setup.target);
            events.push_back(Judged{*m_outcome});
        }
    }
    if (m_resting) {
        m_restElapsed += dt;
        if (m_restElapsed + kTimeEpsilon >= kRestSeconds) {
            m_resting = false;
            // A level judged during the rest still reports Settled but does not go back to
            // Playing, and no search for groups follows.
            if (m_state == PlayState::Resting) {
                m_state = PlayState::Playing;
            }
            events.push_back(Settled{});
            if (m_state == PlayState::Playing) {
                lookForGroups(events);
            }
        }
    }
    return events;
}
