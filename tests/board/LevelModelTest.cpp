/*
 * Plays scripts of moves against a LevelModel and compares the events that come back as text. A
 * test draws a board, startedOn() puts a started level on it, play() feeds it taps, frames, pauses
 * and props, and describe() turns each event into a few words, so one string checks kind, order
 * and numbers together. Score, combo, clock and state are read from the level afterwards. Time
 * moves only through step(), so the tests need no real waiting. A level ignores moves before
 * start(), and it ignores taps for half a second after a pop unless a pause is resumed in between.
 */
#include "game/board/LevelModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "game/board/BoardRules.h"
#include "tests/board/DrawnBoards.h"
#include "tests/harness/BoardDrawing.h"

namespace {

using harness::boardOf;

// One frame of a script's "wait": 0.25 s is 15 of them, 0.5 s is 30.
constexpr float kFrame = 1.0f / 60;

// The fixed seed makes the random draws repeat from run to run; a test that wants other draws adds
// to it. `colours` limits the refilled tiles and not the drawn ones, so a level of 3 colours can
// start on a board that shows 7.
LevelSetup setupOf(int colours, bool soundOn = true) {
    LevelSetup setup;
    setup.colours = colours;
    setup.target = 1000;
    setup.seed = 1767225600;
    setup.soundOn = soundOn;
    return setup;
}

// Voice and praise are told only as there or not, an index below 0 meaning none, so the expected
// strings do not hang on which one was picked. Five 1s read "popped 5 of 1 +550 voice", and the
// same pop by the prop would begin with "removed".
std::string describe(const LevelEvent& event) {
    std::ostringstream out;
    if (const auto* popped = std::get_if<Popped>(&event)) {
        out << (popped->byProp ? "removed " : "popped ") << popped->cells.size() << " of "
            << popped->colour << " +" << popped->points;
        if (popped->voice >= 0) {
            out << " voice";
        }
    } else if (const auto* refused = std::get_if<Refused>(&event)) {
        out << "refused " << refused->cell.row << "," << refused->cell.col;
    } else if (const auto* combo = std::get_if<ComboReached>(&event)) {
        out << "combo " << combo->combo << (combo->praise >= 0 ? " praised" : "");
    } else if (std::holds_alternative<Fell>(event)) {
        out << "fell";
    } else if (const auto* refilled = std::get_if<Refilled>(&event)) {
        out << "refilled " << refilled->cells.size();
    } else if (std::holds_alternative<Settled>(event)) {
        out << "settled";
    } else if (std::holds_alternative<BoardDead>(event)) {
        out << "dead";
    } else if (const auto* judged = std::get_if<Judged>(&event)) {
        out << "judged " << (judged->outcome.passed ? "pass " : "fail ") << judged->outcome.stars;
    }
    return out.str();
}

// Plays `moves` on `level`, one a word group: "tap R C", "wait S" (frames of 1/60 s until S
// seconds have gone), "frame S" (one frame of S seconds), "pause", "resume", "time",
// "colour" (the colour prop), "remove K"; returns every event, described, comma-separated.
std::string play(LevelModel& level, const std::string& moves) {
    std::istringstream in(moves);
    std::string trace;
    // An empty list adds nothing: a move the level ignores leaves no trace, while a refused tap
    // does.
    auto note = [&trace](const LevelEvents& events) {
        for (const LevelEvent& event : events) {
            trace += (trace.empty() ? "" : ", ") + describe(event);
        }
    };
    // Each branch reads its own numbers, which leaves the stream at the next move's name: "tap 0 1
    // wait 0.5" is taken as three words, then two.
    for (std::string move; in >> move;) {
        if (move == "tap") {
            int row = 0, col = 0;
            in >> row >> col;
            note(level.tap({row, col}));
        } else if (move == "wait" || move == "frame") {
            float seconds = 0;
            in >> seconds;
            // A single step of any length, so that a script can overshoot a limit, as "frame 0.5"
            // does with 0.2 s left on the clock.
            if (move == "frame") {
                note(level.step(seconds));
            }
            // The added floats may end a hair below the seconds asked for. Without the slack of
            // 1e-6 that would cost one frame more, and the tests could not pin the rest to its
            // 30th frame. After "frame" the condition is false at once.
            for (float gone = 0; move == "wait" && gone + 1e-6f < seconds; gone += kFrame) {
                note(level.step(kFrame));
            }
        } else if (move == "pause") {
            level.pause();
        } else if (move == "resume") {
            note(level.resume());
        } else if (move == "time") {
            note(level.useProp(Prop::Time));
        } else if (move == "colour") {
            note(level.useProp(Prop::Colour));
        } else if (move == "remove") {
            int k = 0;
            in >> k;
            // Here the script fixes the diagonal cell (K, K) whose colour goes; with "colour" the
            // level picks the cell.
            note(level.removeColour(k));
        } else {
            // The loop goes on after an unknown word, so the numbers behind it are read as moves
            // and reported as well.
            ADD_FAILURE() << "no such move: " << move;
        }
    }
    return trace;
}

// Drops the events of start(). A test that wants them, such as the BoardDead of a board without a
// group, has to call start() itself.
LevelModel startedOn(const std::vector<std::string>& board, const LevelSetup& setup) {
    LevelModel level(setup, boardOf(board));
    level.start();
    return level;
}

// A tap off the board gives no event at all, a group of one or two gives a refusal. The 6 at (4,
// 1) has 5s on its four sides and 6s at its corners, so a search that counted corners would pop
// it. After 0.4 s both later taps are ignored and the combo stays 1; after 30 frames the tap at
// (3, 3) is heard, finds only a pair and takes the combo back to 0, while the score stays 180.
TEST(LevelModelTest, TapsPopGroupsOfThreeOrMoreAndRefuseSmallerOnes) {
    const struct {
        const char* name;
        bool soundOn;
        const char* moves;
        const char* events;
        int score;
        int combo;
    } cases[] = {
        {"three 2s", true, "tap 0 1", "popped 3 of 2 +180, fell, refilled 3", 180, 1},
        {"five 1s with a voice", true, "tap 0 4", "popped 5 of 1 +550 voice, fell, refilled 5", 550,
         1},
        {"five 1s in silence", false, "tap 0 6", "popped 5 of 1 +550, fell, refilled 5", 550, 1},
        {"an L of three", true, "tap 2 0", "popped 3 of 3 +180, fell, refilled 3", 180, 1},
        {"a single", true, "tap 3 3", "refused 3,3", 0, 0},
        {"a pair", true, "tap 7 1", "refused 7,1", 0, 0},
        {"corners only touch", true, "tap 4 1", "refused 4,1", 0, 0},
        {"off the board", true, "tap 8 0 tap 0 7 tap -1 0", "", 0, 0},
        {"taps rest half a second after a pop", true, "tap 0 1 wait 0.4 tap 0 4 tap 3 3",
         "popped 3 of 2 +180, fell, refilled 3", 180, 1},
        {"the rest is over after 30 frames", true, "tap 0 1 wait 0.5 tap 3 3",
         "popped 3 of 2 +180, fell, refilled 3, settled, refused 3,3", 180, 0},
    };
    for (const auto& c : cases) {
        LevelModel level = startedOn(kMixedBoard, setupOf(7, c.soundOn));
        EXPECT_EQ(play(level, c.moves), c.events) << c.name;
        EXPECT_EQ(level.score(), c.score) << c.name;
        EXPECT_EQ(level.combo(), c.combo) << c.name;
        // No mark may outlast a move, whether the tap popped, was refused or was ignored.
        for (const CellState& cell : level.cells().cells) {
            EXPECT_FALSE(cell.marked) << c.name;
        }
    }
}

// The drawn board shows seven colours but the level is set to three, so the range check tells that
// refilled colours come from the setup and not from what was on the board.
TEST(LevelModelTest, APopLetsTheColumnFallAndRefillsItsTopCells) {
    LevelModel level = startedOn(kMixedBoard, setupOf(3));
    const LevelEvents events = level.tap({0, 1});
    // The lines below index this list, and std::get throws on another kind of event, so the count
    // has to hold first.
    ASSERT_EQ(events.size(), 3u);
    const auto& popped = std::get<Popped>(events[0]);
    EXPECT_EQ(popped.cells, (std::vector<CellPos>{{0, 1}, {0, 0}, {0, 2}})) << "tapped first";
    const auto& refilled = std::get<Refilled>(events[2]);
    ASSERT_EQ(refilled.cells.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(refilled.cells[c].cell, (CellPos{7, c}));
        EXPECT_GE(refilled.cells[c].colour, 1);
        EXPECT_LE(refilled.cells[c].colour, 3);
        // The event and the board must agree as soon as tap() returns: the new tile is already in
        // its cell.
        EXPECT_EQ(level.cells().at({7, c}).colour, refilled.cells[c].colour);
    }
    // Column 0 fell by one: the L's 3 is on row 0 now, the 4 of the top on row 6.
    EXPECT_EQ(level.cells().at({0, 0}).colour, 3);
    EXPECT_EQ(level.cells().at({6, 0}).colour, 4);
    EXPECT_EQ(level.cells().at({0, 3}).colour, 1) << "other columns stay";
}

// Neighbouring full rows differ in colour, so a tap takes exactly seven tiles. Six pops reach no
// higher than the row first drawn as row 5, which stays clear of the mixed row and the refilled
// tiles, so the seed cannot change the counts. The sixth pop earns 480 like the first: the combo
// does not raise the points.
TEST(LevelModelTest, CombosAreCelebratedFromTheThirdPopAndPraisedFromTheSixth) {
    // Seven rows of seven: each tap on row 0 pops a whole row, and a refused tap needs a
    // lone tile, which the top row gives.
    const std::vector<std::string> rows = {"1213121", "2222222", "3333333", "2222222",
                                           "3333333", "2222222", "3333333", "2222222"};
    LevelModel level = startedOn(rows, setupOf(3));
    std::string events;
    for (int pop = 1; pop <= 6; ++pop) {
        // Without the half second the next tap would fall into the rest and be ignored. The string
        // is overwritten each time, so it ends up holding the sixth pop alone.
        events = play(level, "tap 0 0 wait 0.5");
    }
    EXPECT_EQ(events, "popped 7 of 3 +480, combo 6 praised, fell, refilled 7, settled");
    EXPECT_EQ(level.combo(), 6);
    // A fresh level stopped at the third pop shows the whole run: no combo event for pops one and
    // two, then one without praise.
    LevelModel early = startedOn(rows, setupOf(3));
    EXPECT_EQ(play(early, "tap 0 0 wait 0.5 tap 0 0 wait 0.5 tap 0 0"),
              "popped 7 of 2 +480, fell, refilled 7, settled, "
              "popped 7 of 3 +480, fell, refilled 7, settled, "
              "popped 7 of 2 +480, combo 3, fell, refilled 7");
}

// The second tap takes the row of 1s and the three 1s that have come to lie on it. What then
// stands at (2, 0) is drawn from two colours, so its refusal hangs on the fixed seed; with another
// seed it could belong to a group of three.
TEST(LevelModelTest, ARefusedTapStartsTheComboAgain) {
    const std::vector<std::string> rows = {"2121212", "1111111", "2222222"};
    LevelModel level = startedOn(rows, setupOf(2));
    play(level, "tap 0 0 wait 0.5 tap 0 0 wait 0.5");
    ASSERT_EQ(level.combo(), 2);
    const std::string refused = play(level, "tap 2 0");
    // rfind() from position 0 asks whether the text begins with the word. The trace is printed if
    // the tap popped something instead.
    EXPECT_EQ(refused.rfind("refused", 0), 0u) << refused;
    EXPECT_EQ(level.combo(), 0);
}

// removeColour(k) looks up the colour at (k, k) and removes all tiles of it, touching or not, for
// 1000 + 60 a tile: 19 tiles give 2140. A second use within the rest does nothing. Index 7 misses
// the board because there are only 7 columns, though row 7 exists.
TEST(LevelModelTest, TheColourPropRemovesTheColourOfADiagonalCellAsOnePop) {
    const struct {
        const char* name;
        const char* moves;
        const char* events;
        int score;
    } cases[] = {
        {"colour 5 from cell (2, 2)", "remove 2", "removed 19 of 5 +2140, fell, refilled 19", 2140},
        {"twice within the rest", "remove 2 wait 0.4 remove 2",
         "removed 19 of 5 +2140, fell, refilled 19", 2140},
        {"a cell off an 8-row board", "remove 7 remove -2", "", 0},
        {"refused under a pause", "pause colour", "", 0},
    };
    for (const auto& c : cases) {
        LevelModel level = startedOn(kMixedBoard, setupOf(7));
        EXPECT_EQ(play(level, c.moves), c.events) << c.name;
        EXPECT_EQ(level.score(), c.score) << c.name;
        // A use is counted only when tiles went: "remove 2" twice within the rest makes one, a
        // prop under a pause makes none.
        EXPECT_EQ(level.propUses(Prop::Colour), c.score > 0 ? 1 : 0) << c.name;
    }
    // From a combo of two the prop's pop makes three, beside the lowest, leftmost 5.
    LevelModel level = startedOn(kMixedBoard, setupOf(7));
    // Both waits are needed: without them the second tap or the prop would come during a rest and
    // the combo would not reach three.
    play(level, "tap 0 1 wait 0.5 tap 0 4 wait 0.5");
    const LevelEvents events = level.removeColour(2);
    ASSERT_TRUE(std::holds_alternative<ComboReached>(events.at(1)));
    EXPECT_EQ(std::get<ComboReached>(events[1]).combo, 3);
    EXPECT_EQ(std::get<ComboReached>(events[1]).at, std::get<Popped>(events[0]).cells.front());
}

// The 2s stand on (1, 1) to (5, 5), with 3s everywhere else, (0, 0) and (6, 6) included. Had the
// prop picked one of those two, it would have removed 51 tiles of 3 instead of 5 of 2. Twelve
// seeds give twelve draws. The five tiles earn 1000 + 300 and, unlike a tapped five, no voice.
TEST(LevelModelTest, ARandomPropColourIsAlwaysOneOfTheDiagonalCells) {
    const std::vector<std::string> diagonal = {"3333333", "3333333", "3333323", "3333233",
                                               "3332333", "3323333", "3233333", "3333333"};
    for (long second = 0; second < 12; ++second) {
        LevelSetup setup = setupOf(5);
        setup.seed += second;
        LevelModel level = startedOn(diagonal, setup);
        EXPECT_EQ(play(level, "colour"), "removed 5 of 2 +1300, fell, refilled 5")
            << "second " << second;
    }
}

// The clock starts at 30 s, stops at 0 however long the frame, and gives one verdict. The time
// prop sets it back to 30 rather than adding to it: with 0.1 s left, one frame of 0.05 s later it
// reads 29.95. When clock and rest end in the same frame, "judged" comes before "settled", and the
// end of the rest does not bring the state back to Playing.
TEST(LevelModelTest, TheClockRunsWhilePlayingOrRestingAndJudgesOnceAtZero) {
    const struct {
        const char* name;
        const char* moves;
        const char* events;
        float secondsLeft;
        PlayState state;
    } cases[] = {
        {"a frame longer than the time left", "wait 29.8 frame 0.5", "judged fail 0", 0,
         PlayState::Judged},
        {"resting counts", "tap 0 1 wait 0.25", "popped 3 of 2 +180, fell, refilled 3",
         30 - 15 * kFrame, PlayState::Resting},
        {"a pause holds it", "wait 1 pause wait 5", "", 29.0f, PlayState::Paused},
        {"resumed it runs on", "wait 1 pause wait 5 resume frame 0.5", "", 28.5f,
         PlayState::Playing},
        {"judged once", "frame 40 frame 1 tap 0 1", "judged fail 0", 0, PlayState::Judged},
        {"a pass", "tap 0 4 frame 40",
         "popped 5 of 1 +550 voice, fell, refilled 5, judged pass 1, settled", 0,
         PlayState::Judged},
        {"the time prop at 0.1 s left", "wait 29.9 time frame 0.05", "", 30 - 0.05f,
         PlayState::Playing},
        {"the time prop works under a pause", "wait 10 pause time", "", 30, PlayState::Paused},
        {"judged in the frame the rest ends", "wait 29.5 tap 0 1 wait 0.5",
         "popped 3 of 2 +180, fell, refilled 3, judged fail 0, settled", 0, PlayState::Judged},
    };
    for (const auto& c : cases) {
        LevelSetup setup = setupOf(7);
        // Lies between the two pops the scripts use, so 180 fails and 550 passes.
        setup.target = 500;
        LevelModel level = startedOn(kMixedBoard, setup);
        EXPECT_EQ(play(level, c.moves), c.events) << c.name;
        // The tolerance takes up the rounding of the many small frames subtracted from the clock.
        EXPECT_NEAR(level.secondsLeft(), c.secondsLeft, 1e-4) << c.name;
        EXPECT_EQ(level.state(), c.state) << c.name;
    }
}

// The rest runs on under a pause although the level's clock does not, so "settled" can come while
// the state stays Paused. A resume makes the level playable at once, even with the rest
// unfinished. If a pop follows, its rest replaces the old one: popped at 0 s and 0.2 s, the level
// is still resting at 0.5 s and settles once, at 0.7 s.
TEST(LevelModelTest, APauseDuringTheRestHoldsTapsUntilResumedAndAResumeOpensThemAtOnce) {
    const struct {
        const char* name;
        const char* moves;
        const char* events;
        PlayState state;
    } cases[] = {
        {"the rest runs out under the pause", "tap 0 1 wait 0.2 pause wait 1 tap 3 3",
         "popped 3 of 2 +180, fell, refilled 3, settled", PlayState::Paused},
        {"and play goes on after it", "tap 0 1 wait 0.2 pause wait 1 resume tap 3 3",
         "popped 3 of 2 +180, fell, refilled 3, settled, refused 3,3", PlayState::Playing},
        {"resumed within the rest", "tap 0 1 wait 0.2 pause resume tap 3 3 wait 0.3",
         "popped 3 of 2 +180, fell, refilled 3, refused 3,3, settled", PlayState::Playing},
        {"a pop after such a resume rests afresh",
         "tap 0 1 wait 0.2 pause resume tap 0 5 wait 0.3 tap 3 3 wait 0.2",
         "popped 3 of 2 +180, fell, refilled 3, popped 5 of 1 +550 voice, fell, refilled 5, "
         "settled",
         PlayState::Playing},
    };
    for (const auto& c : cases) {
        LevelModel level = startedOn(kMixedBoard, setupOf(7));
        EXPECT_EQ(play(level, c.moves), c.events) << c.name;
        EXPECT_EQ(level.state(), c.state) << c.name;
    }
}

TEST(LevelModelTest, ALevelIsDrawnFromItsSeedAndNotStartedBeforeStart) {
    LevelSetup setup = setupOf(4);
    setup.rows = 8;
    setup.cols = 7;
    const LevelModel first(setup);
    const LevelModel again(setup);
    EXPECT_EQ(first.artVariant(), again.artVariant());
    // Indexed by colour, 1 to 4; slot 0 stays unused. The two ASSERTs in the loop keep the index
    // inside the array.
    bool seen[5] = {};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int colour = first.cells().at({r, c}).colour;
            EXPECT_EQ(colour, again.cells().at({r, c}).colour);
            ASSERT_GE(colour, 1);
            ASSERT_LE(colour, 4);
            seen[colour] = true;
        }
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
    setup.seed += 1;
    const LevelModel later(setup);
    bool differs = false;
    for (int i = 0; i < kMaxRows * kMaxCols; ++i) {
        // Goes over the whole cell storage, which may be larger than 8 x 7; one differing cell is
        // enough.
        differs = differs || later.cells().cells[i].colour != first.cells().cells[i].colour;
    }
    EXPECT_TRUE(differs);

    // A copy, since `first` is const and taps and steps need a level that can change. The clock
    // must read exactly 30 because the step before start() is ignored.
    LevelModel ready = first;
    EXPECT_EQ(ready.state(), PlayState::Ready);
    EXPECT_TRUE(ready.tap({0, 0}).empty());
    EXPECT_TRUE(ready.step(1).empty());
    EXPECT_EQ(ready.secondsLeft(), 30.0f);
}

// Ten rows and eight columns are too many, zero and negative sizes too few. Such a level can still
// be started and played on: it reports 0 rows and answers moves with no events.
TEST(LevelModelTest, ALevelOfASizeTheBoardCannotHoldHasNoCells) {
    for (auto [rows, cols] : {std::pair{0, 7}, {10, 7}, {8, 8}, {-1, 3}}) {
        LevelSetup setup = setupOf(3);
        setup.rows = rows;
        setup.cols = cols;
        LevelModel level(setup);
        level.start();
        EXPECT_EQ(level.rows(), 0) << rows << " x " << cols;
        EXPECT_TRUE(level.tap({0, 0}).empty());
        EXPECT_TRUE(level.removeColour(1).empty());
    }
}

// No group of three anywhere: only the colour prop can pop.
const std::vector<std::string> kDeadBoard = {"1234", "3412", "1234"};

// start() gives the one BoardDead, so "dead" must not turn up again in a script's trace. "remove
// 1" takes the colour of (1, 1), the three 4s, for 1000 + 180. The board then counts as alive
// until its rest is over, whatever colours came in.
TEST(LevelModelTest, ABoardWithoutAGroupIsDeadOnceFromItsRestUntilThePropPopsIt) {
    const struct {
        const char* name;
        const char* moves;
        const char* events;
        bool dead;
    } cases[] = {
        {"dead from the start", "", "", true},
        {"a pause and a resume are one spell", "wait 1 pause wait 1 resume wait 1", "", true},
        {"a refused tap changes nothing", "tap 0 0", "refused 0,0", true},
        {"the prop pops it", "remove 1", "removed 3 of 4 +1180, fell, refilled 3", false},
        {"the level's end", "frame 40", "judged fail 0", false},
    };
    for (const auto& c : cases) {
        LevelSetup setup = setupOf(4);
        LevelModel level(setup, boardOf(kDeadBoard));
        LevelEvents started = level.start();
        ASSERT_EQ(started.size(), 1u) << c.name;
        EXPECT_TRUE(std::holds_alternative<BoardDead>(started[0])) << c.name;
        EXPECT_EQ(play(level, c.moves), c.events) << c.name;
        EXPECT_EQ(level.isBoardDead(), c.dead) << c.name;
    }
    LevelModel live = startedOn(kMixedBoard, setupOf(7));
    EXPECT_FALSE(live.isBoardDead());
}

// Whether a board is dead after a pop depends on the colours it is refilled with: over many
// seeds, the end of the rest says so exactly when the board holds no group of three.
TEST(LevelModelTest, TheEndOfEachRestLooksForAGroup) {
    int deadAfterThePop = 0;
    for (long second = 0; second < 60; ++second) {
        LevelSetup setup = setupOf(7);
        setup.seed += second;
        // Once the 7s are gone, 4 5 6 lies under 1 2 3 with a new row on top. Those six differ, so
        // only the new tiles can make a group, for instance two 1s beginning the row above the old
        // 1.
        LevelModel level = startedOn({"123", "456", "777"}, setup);
        const std::string events = play(level, "tap 0 0 wait 0.5");
        const bool dead = !holdsGroup(level.cells());
        EXPECT_EQ(events, std::string("popped 3 of 7 +180, fell, refilled 3, settled") +
                              (dead ? ", dead" : ""))
            << "second " << second;
        EXPECT_EQ(level.isBoardDead(), dead) << "second " << second;
        deadAfterThePop += dead ? 1 : 0;
    }
    // Both outcomes must occur among the 60 seeds, or one half of the check above would never have
    // been tried.
    EXPECT_GT(deadAfterThePop, 0);
    EXPECT_LT(deadAfterThePop, 60);
}

// Two seconds before the pause and one after it make 3; the three seconds under the pause do not
// count.
TEST(LevelModelTest, TheSecondsOnADeadBoardCountWhilePlayRuns) {
    LevelModel level(setupOf(4), boardOf(kDeadBoard));
    level.start();
    play(level, "wait 2 pause wait 3 resume wait 1");
    const double counted = level.deadSeconds();
    EXPECT_NEAR(counted, 3.0, 1.5 * kFrame) << "to the frame";
    // 0.4 s stays short of the end of the rest, when the refilled board could be found dead again
    // and start a new count.
    play(level, "remove 1 wait 0.4");
    EXPECT_EQ(level.deadSeconds(), counted) << "the prop's pop ended the spell";
}

}  // namespace
