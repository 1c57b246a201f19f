#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "game/board/BoardCells.h"
#include "game/board/BoardRandom.h"
#include "game/board/LevelEvent.h"
#include "game/board/LevelOutcome.h"

/// Where a level is in its play. Taps are taken only while playing; the clock runs while
/// playing and while resting after a pop.
enum class PlayState {
    Ready,    // built, not started
    Playing,  // the board takes taps and the colour prop
    Resting,  // half a second after a pop, while the tiles fall
    Paused,   // under the pause dialog: no taps, no clock
    Judged,   // the clock ran out; nothing changes any more
};

/// The two helps of a level: the time prop refills the clock, the colour prop removes
/// every tile of one colour. Either can be used any number of times.
enum class Prop {
    Time,
    Colour,
};
/// The number of props, one more than the last Prop's value.
constexpr size_t kPropCount = 2;

/// What a level is played with.
struct LevelSetup {
    /// 1 to 9 rows by 1 to 7 columns; a level of another size has no cells.
    int rows = 0;
    int cols = 0;
    /// The tile colours drawn, 1 to this.
    int colours = 0;
    int target = 0;
    /// The clock's length in seconds.
    float seconds = 30;
    /// The random source's seed: the wall clock in whole seconds when the level is built.
    long seed = 0;
    /// Whether the sound is on. A tapped group of colour 1 draws its voice line from the
    /// level's random source only when it is heard, so the sound changes later colours.
    bool soundOn = false;
};

/// One level's state and rules, apart from any scene: the cells, the score, the combo
/// count, the clock, the play state and the props. It takes taps, prop uses, pause and
/// resume and steps of time, and answers with what happened as events; it draws, plays
/// and stores nothing. A plain value: a copy plays on independently, from the same draws.
class LevelModel {
public:
    /// The rest after a pop, in seconds.
    static constexpr double kRestSeconds = 0.5;

    /// A level without cells, ready.
    LevelModel() = default;
    /// A level of `setup`, ready: its art variant and every cell's colour drawn from the
    /// seed, row by row from the bottom left.
    explicit LevelModel(const LevelSetup& setup);
    /// A level of `setup` on the drawn `board` (its size wins over the setup's), ready;
    /// refills still draw from the seed, after the art variant.
    LevelModel(const LevelSetup& setup, const BoardCells& board);

    /// Starts play: a ready level begins playing; anything else is left as it is.
    LevelEvents start();
    /// Pauses a level that plays or rests: no taps, no clock; the rest after a pop still
    /// runs out.
    void pause();
    /// Plays on from a pause, taking taps at once, even within the rest after a pop.
    LevelEvents resume();

    /// Taps `cell`: a group of three or more pops and the level rests; a smaller one is
    /// refused. Nothing happens while the level does not take taps or off the board.
    LevelEvents tap(CellPos cell);
    /// Uses `prop`: the time prop refills the clock at any moment; the colour prop
    /// removes a random colour as removeColour(0) does.
    LevelEvents useProp(Prop prop);
    /// Removes every tile of the colour found at the cell of element 8 x `k` of the cell
    /// array (`k` drawn from 1 to the level's colours when 0), for 1000 + 60 points a
    /// tile, as a pop; nothing while the level does not take taps or for a `k` whose
    /// element is no cell of the board.
    LevelEvents removeColour(int k);
    /// Lets `dt` seconds go by: the clock runs down while the level plays or rests and
    /// judges it at zero; the rest after a pop runs out.
    LevelEvents step(float dt);

    const BoardCells& cells() const { return m_cells; }
    int rows() const { return m_cells.rows; }
    int cols() const { return m_cells.cols; }
    int colours() const { return m_setup.colours; }
    int target() const { return m_setup.target; }
    /// The art variant of colour 1's tiles, 1 to 4.
    int artVariant() const { return m_artVariant; }
    int score() const { return m_score; }
    /// The number of pops in a row without a refused tap.
    int combo() const { return m_combo; }
    /// The clock's length, in seconds.
    float seconds() const { return m_setup.seconds; }
    float secondsLeft() const { return m_secondsLeft; }
    PlayState state() const { return m_state; }
    /// Whether a tap or the colour prop is taken now.
    bool takesTaps() const { return m_state == PlayState::Playing; }
    /// Whether play runs: the level plays or rests after a pop.
    bool isRunning() const {
        return m_state == PlayState::Playing || m_state == PlayState::Resting;
    }
    /// Returns how many times `prop` did its work in this level.
    int propUses(Prop prop) const { return m_propUses[static_cast<size_t>(prop)]; }
    /// What the level came to once judged, or nothing before.
    const std::optional<LevelOutcome>& outcome() const { return m_outcome; }
    /// Whether the board is dead. Whenever the level comes to take taps (its start, the end
    /// of a rest, a resume) it looks for a group of three; a board without one is dead until
    /// the next pop or the level's end, and says so once with BoardDead.
    bool isBoardDead() const { return m_boardDead; }
    /// The seconds of play (the clock running) spent on a dead board so far.
    double deadSeconds() const { return m_deadSeconds; }

private:
    void lookForGroups(LevelEvents& events);
    LevelEvents pop(const std::vector<CellPos>& cells, int points, bool byProp, int voice);
    Refilled refill();

    LevelSetup m_setup;
    BoardRandom m_random;
    BoardCells m_cells;
    int m_artVariant = 1;
    int m_score = 0;
    int m_combo = 0;
    float m_secondsLeft = 0;
    PlayState m_state = PlayState::Ready;
    bool m_resting = false;
    double m_restElapsed = 0;
    std::array<int, kPropCount> m_propUses{};
    std::optional<LevelOutcome> m_outcome;
    bool m_boardDead = false;
    double m_deadSeconds = 0;
};
