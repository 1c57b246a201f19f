/*
 * Drives a shown board by tapping cells, stepping the harness and reading back score, combo,
 * sounds and scene nodes. The fixture paints kBoard over the random colours before each test, so
 * group sizes and scores are known numbers. A pop changes the grid and GameData at once, while
 * falls, bursts and combo pictures play over the following frames, so tests look right after the
 * tap and again after an advance. The board rests for half a second after a pop; a second pop
 * needs that time to pass, or clicking switched back on by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/board/PopNode.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameData.h"
#include "tests/board/BoardFixture.h"
#include "tests/harness/LogCapture.h"

namespace {

using engine::Vec2;

// Level 1 of mode 1: 8 rows, 7 columns, 3 colours. Read bottom up: a group of three 2s
// and a group of five 1s on row 0, an L of three 3s at the left, a pair of 4s at the
// top, and singles everywhere else.
const std::vector<std::string> kBoard = {
    "4474747",  // row 7
    "5656565",  //
    "6565656",  //
    "5656565",  //
    "6565656",  // row 3
    "3656565",  //
    "3365651",  //
    "2221111",  // row 0
};

class PopNodeLayerTest : public BoardFixture {
protected:
    // A new board draws its colours at random, so kBoard is painted over them to give each test
    // the same groups. The sounds are cleared last, so a test counts only what it causes itself.
    void SetUp() override {
        m_board = showBoard();
        paint(m_board, kBoard);
        m_harness.clearSounds();
    }
    // Some tests fix the wall clock. Releasing it here, which also happens after a failed
    // assertion, keeps the fixed second out of the next test.
    void TearDown() override { engine::releaseWallClock(); }

    // The board and the tests share this one object: a test sets a score or combo here before a
    // tap and reads the result from the same place.
    GameData* data() { return GameData::getIns(); }
    std::vector<PopNode*> tiles() { return m_harness.findAll<PopNode>(m_board); }
    std::vector<engine::ParticleSystem*> bursts() {
        return m_harness.findAll<engine::ParticleSystem>(m_board);
    }
    // The sprites directly on the board showing `frame`.
    std::vector<engine::Sprite*> boardSprites(const std::string& frame) {
        std::vector<engine::Sprite*> found;
        // Only direct children are searched, so pictures nested deeper, such as the one inside a
        // tile, are not counted.
        for (engine::Node* child : m_board->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == frame) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    std::vector<engine::Sprite*> praiseWords() {
        std::vector<engine::Sprite*> found;
        // Any of five words may be shown, so all five frames are gathered and tests check how many
        // there are, not which.
        for (int k = 0; k < 5; ++k) {
            for (engine::Sprite* s : boardSprites("pop_word_" + std::to_string(k) + ".png")) {
                found.push_back(s);
            }
        }
        return found;
    }
    // Compares the grid slot, the tile's own row and column, and its position, because a fall has
    // to bring all three into line. Cells are 68 units square with row 0 at the bottom, so cell
    // (2, 3) stands at (204, 136). The loops fit boards of 8 rows and 7 columns only.
    void expectEveryTileOnItsCell() {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 7; ++c) {
                PopNode* tile = m_board->getNode(r, c);
                EXPECT_EQ(tile->getRow(), r) << "cell " << r << "," << c;
                EXPECT_EQ(tile->getCol(), c) << "cell " << r << "," << c;
                EXPECT_EQ(tile->getPosition(), Vec2(68.0f * c, 68.0f * r))
                    << "cell " << r << "," << c;
            }
        }
    }

    // A test that shows another board has to assign it here before using the helpers above, since
    // they search this one.
    PopNodeLayer* m_board = nullptr;
};

TEST_F(PopNodeLayerTest, TheBoardFillsEveryCellOfTheLevel) {
    // 7 columns and 8 rows of 68 units give 476 by 544, with 7 * 8 = 56 tiles.
    EXPECT_EQ(m_board->getContentSize(), engine::Size(476, 544));
    EXPECT_EQ(m_board->getOpacity(), 0);
    EXPECT_EQ(tiles().size(), 56u);
    expectEveryTileOnItsCell();
    for (PopNode* tile : tiles()) {
        EXPECT_EQ(tile->getLocalZOrder(), 0);
        // The whole board shares one art variant. Which one is not fixed, so each tile is compared
        // with cell (0, 0).
        EXPECT_EQ(tile->getIconNo(), m_board->getNode(0, 0)->getIconNo());
    }
    engine::Sprite* warning = m_board->getWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getSpriteFrameName(), "error.png");
    EXPECT_FALSE(warning->isVisible());
    EXPECT_FLOAT_EQ(warning->getScale(), 0.5f);
    EXPECT_EQ(warning->getLocalZOrder(), 10);
    EXPECT_TRUE(m_board->getCanClick());

    // This level has nine rows: 9 * 68 = 612 high, 9 * 7 = 63 tiles, and the top right cell (8, 6)
    // at (6 * 68, 8 * 68) = (408, 544).
    startLevel(3, 40);
    PopNodeLayer* tall = showBoard();
    EXPECT_EQ(tall->getContentSize(), engine::Size(476, 612));
    EXPECT_EQ(m_harness.findAll<PopNode>(tall).size(), 63u);
    EXPECT_EQ(tall->getNode(8, 6)->getPosition(), Vec2(408, 544));
}

TEST_F(PopNodeLayerTest, BoardsBuiltWithinOneSecondAreTheSame) {
    // Lists the art variant and then the 56 colours row by row, so two boards compare equal only
    // when both agree. These boards are left unpainted, since the random draw is what is tested.
    auto colours = [](PopNodeLayer* board) {
        std::vector<int> out{board->getNode(0, 0)->getIconNo()};
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 7; ++c) {
                out.push_back(board->getNode(r, c)->getType());
            }
        }
        return out;
    };
    engine::fixWallClock(1767225600);
    std::vector<int> first = colours(showBoard());
    EXPECT_EQ(colours(showBoard()), first);
    // One second more has to be enough for a different board. With both seconds fixed, the
    // comparison does not hang on when the test runs.
    engine::fixWallClock(1767225601);
    EXPECT_NE(colours(showBoard()), first);
}

TEST_F(PopNodeLayerTest, APopScoresCountsTheComboAndPlaysItsSound) {
    data()->setCurrentScore(1000);
    tapCell(0, 1);
    EXPECT_EQ(data()->getCurrentScore(), 1180);
    EXPECT_EQ(data()->getComboNum(), 1);
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/elminate.mp3"});
    EXPECT_FALSE(m_board->getCanClick());
    ASSERT_EQ(m_board->getSelectNodes().size(), 3u);
    // The tapped tile heads the selection, although column 0 of the same group lies further left.
    EXPECT_EQ(m_board->getSelectNodes().front()->getCol(), 1);

    // Lets the rest after the first pop run out; a tap before that would be ignored.
    m_harness.advance(0.5f);
    m_harness.clearSounds();
    tapCell(0, 6);  // five 1s, now one row higher in column 6 but still on row 0 there
    // Larger groups pay more per tile: three tiles gave 180, or 60 each, and five give 550, or 110
    // each.
    EXPECT_EQ(data()->getCurrentScore(), 1180 + 550);
    EXPECT_EQ(data()->getComboNum(), 2);
    std::vector<std::string> sounds = m_harness.soundFiles();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "music/elminate.mp3");
    // The second pop in a row adds a word sound after the pop sound. Either of two files may play,
    // so both are accepted.
    EXPECT_TRUE(sounds[1] == "music/music_word_0.mp3" || sounds[1] == "music/music_word_1.mp3")
        << sounds[1];
    for (const auto& effect : m_harness.sounds()) {
        EXPECT_FALSE(effect.loop);
        EXPECT_EQ(effect.pitch, 1.0f);
        EXPECT_EQ(effect.pan, 0.0f);
        EXPECT_EQ(effect.gain, 1.0f);
    }
}

TEST_F(PopNodeLayerTest, PoppedTilesBurstWhereTheyStoodAndTheBurstsGoWhenFinished) {
    // The centres are noted before the tap, because the pop moves these three tiles to the top row
    // at once.
    std::vector<Vec2> centres;
    for (int c = 0; c < 3; ++c) {
        PopNode* tile = m_board->getNode(0, c);
        centres.push_back(tile->getPosition() + Vec2(tile->getContentSize().width / 2,
                                                     tile->getContentSize().height / 2));
    }
    // Tapping the left end of the group makes the bursts come in column order 0, 1, 2, which the
    // comparison by index below relies on.
    tapCell(0, 0);
    std::vector<engine::ParticleSystem*> made = bursts();
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->getParent(), m_board);
        EXPECT_EQ(made[i]->getLocalZOrder(), 10);
        EXPECT_EQ(made[i]->getPosition(), centres[i]) << "burst " << i;
        ASSERT_NE(made[i]->getTexture(), nullptr);
        // The picture's number follows the popped colour, here 2.
        EXPECT_NE(made[i]->getTexture()->getPath().find("effect/lizi_2.png"), std::string::npos)
            << made[i]->getTexture()->getPath();
        EXPECT_EQ(made[i]->getTextureRect(), engine::Rect(0, 0, 128, 128));
        EXPECT_TRUE(made[i]->isAutoRemoveOnFinish());
    }
    m_harness.advance(3.0f);
    EXPECT_TRUE(bursts().empty());
}

TEST_F(PopNodeLayerTest, SinglesAndPairsAreRefusedWithSoundMarkAndComboReset) {
    const struct {
        const char* name;
        int row, col;
    } cases[] = {{"single", 3, 3}, {"pair", 7, 1}};
    for (const auto& c : cases) {
        // Starting from 4 and 700 makes a reset combo and an untouched score distinguishable from
        // values that were zero anyway.
        data()->setComboNum(4);
        data()->setCurrentScore(700);
        m_harness.clearSounds();
        tapCell(c.row, c.col);
        EXPECT_EQ(data()->getComboNum(), 0) << c.name;
        EXPECT_EQ(data()->getCurrentScore(), 700) << c.name;
        EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/find_error.ogg"})
            << c.name;
        EXPECT_TRUE(m_board->getCanClick()) << c.name;
        for (PopNode* tile : tiles()) {
            EXPECT_FALSE(tile->getisSelect()) << c.name;
            EXPECT_TRUE(tile->isVisible()) << c.name;
        }
        engine::Sprite* warning = m_board->getWarning();
        EXPECT_TRUE(warning->isVisible()) << c.name;
        EXPECT_EQ(warning->getOpacity(), 255) << c.name;
        PopNode* tapped = m_board->getNode(c.row, c.col);
        EXPECT_EQ(warning->getPosition(),
                  tapped->getPosition() +
                      Vec2(tapped->getContentSize().width / 2, tapped->getContentSize().height / 2))
            << c.name;
        m_harness.advance(0.5f);
        // The mark fades out but stays visible, so its opacity tells whether the player sees it.
        // The second case also shows that a new refusal brings it back from 0 to 255.
        EXPECT_EQ(warning->getOpacity(), 0) << c.name;
        EXPECT_TRUE(warning->isVisible()) << c.name;
    }
    EXPECT_EQ(tiles().size(), 56u);
}

TEST_F(PopNodeLayerTest, TapsAreIgnoredDuringTheRestAfterAPopAndOutsideTheCells) {
    harness::LogCapture log;
    tapCell(0, 1);
    m_harness.clearSounds();
    const int score = data()->getCurrentScore();
    m_harness.advance(0.4f);
    tapCell(0, 4);  // the 1s: a group, but the board rests
    tapCell(3, 3);  // a single: not even refused
    EXPECT_EQ(data()->getCurrentScore(), score);
    EXPECT_EQ(data()->getComboNum(), 1);
    EXPECT_TRUE(m_harness.sounds().empty());
    m_harness.advance(0.1f);
    EXPECT_TRUE(m_board->getCanClick());

    // The cells cover 0 up to, but not including, 476 by 544, so a point exactly on the right or
    // top edge is already outside. The log count of 1 after these taps is the first pop's line:
    // neither they nor the taps during the rest reached a cell.
    const Vec2 ignored[] = {{476, 30}, {30, 544}, {-1, 30}, {30, -1}, {500, 700}};
    for (Vec2 local : ignored) {
        m_harness.tap(onScreen(local));
    }
    EXPECT_TRUE(m_harness.sounds().empty());
    EXPECT_EQ(data()->getComboNum(), 1);
    EXPECT_EQ(log.countContaining("ROW-->"), 1);

    // Just inside the edge: 475.9 / 68 is about 6.998, which gives column 6, and 30 / 68 gives row
    // 0. The group of 1s there pops and raises the combo to 2.
    m_harness.tap(onScreen({475.9f, 30}));
    EXPECT_EQ(log.countContaining("ROW-->0,COL-->6"), 1);
    EXPECT_EQ(data()->getComboNum(), 2);

    m_harness.advance(0.5f);
    m_board->setCanClick(false);
    // A refused tap would reset the combo to 0, so the 2 that remains shows the tap was dropped
    // before its group was judged.
    tapCell(3, 3);
    EXPECT_EQ(data()->getComboNum(), 2);
}

TEST_F(PopNodeLayerTest, WithSoundOffNothingPlaysButScoringIsTheSame) {
    data()->setNeedSound(false);
    tapCell(0, 4);
    m_harness.advance(0.5f);
    // The fall has lowered column 3 by one, so this cell now holds the 6 from row 4, next to the 6
    // at (3, 2). That is only a pair, so it is refused and the combo returns to 0; the next pop
    // then makes it 1.
    tapCell(3, 3);
    m_harness.advance(0.5f);
    tapCell(0, 0);
    EXPECT_TRUE(m_harness.sounds().empty());
    EXPECT_EQ(data()->getCurrentScore(), 550 + 180);
    EXPECT_EQ(data()->getComboNum(), 1);
}

TEST_F(PopNodeLayerTest, SurvivorsFallIntoTheGapsAndThePoppedTilesAreRefilledAtTheTop) {
    std::vector<PopNode*> before = tiles();
    PopNode* aboveGap = m_board->getNode(1, 0);
    PopNode* topOfColumn = m_board->getNode(7, 1);
    PopNode* untouched = m_board->getNode(5, 4);
    tapCell(0, 1);
    // The grid is rearranged within the tap itself: each survivor above the gap already sits one
    // row lower here, before a frame has been stepped.
    EXPECT_EQ(m_board->getNode(0, 0), aboveGap);
    EXPECT_EQ(m_board->getNode(6, 1), topOfColumn);
    EXPECT_EQ(m_board->getNode(5, 4), untouched);
    for (int c = 0; c < 3; ++c) {
        PopNode* refilled = m_board->getNode(7, c);
        EXPECT_TRUE(refilled->isVisible()) << "column " << c;
        EXPECT_FALSE(refilled->getisSelect()) << "column " << c;
        // kBoard holds colours up to 7, but a refill draws from the level's own three.
        EXPECT_LE(refilled->getType(), 3) << "column " << c;
        // Unlike the survivors, a refilled tile is put on its cell at once and does not fall.
        EXPECT_EQ(refilled->getPosition(), Vec2(68.0f * c, 68 * 7)) << "column " << c;
    }
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(m_board->getNode(r, c)->getRow(), r) << "cell " << r << "," << c;
        }
    }
    // The survivor is still falling; half a second later everything stands on its cell.
    EXPECT_EQ(aboveGap->getPosition(), Vec2(0, 68));
    m_harness.step();
    EXPECT_LT(aboveGap->getPositionY(), 68);
    m_harness.advance(0.5f);
    expectEveryTileOnItsCell();
    std::vector<PopNode*> after = tiles();
    // Popped tiles are reused, not replaced, so the same 56 objects remain. Sets are compared
    // because their order may change.
    EXPECT_EQ(std::set<PopNode*>(after.begin(), after.end()),
              std::set<PopNode*>(before.begin(), before.end()));
}

TEST_F(PopNodeLayerTest, ATapResumedWithinTheRestStillEndsWithEveryTileOnItsCell) {
    // Each row is a single colour that differs from its neighbours, so a tap on row 0 pops all
    // seven tiles and lowers everything above by one row.
    paint(m_board,
          {"3333333", "2222222", "1111111", "3333333", "2222222", "1111111", "3333333", "2222222"});
    tapCell(0, 0);
    m_harness.advance(0.2f);
    // Clicking comes back 0.2 s into the rest, so the next pop starts new falls while the tiles of
    // the last one are still moving. The later fall has to win, or a tile would stop on a cell it
    // has already left.
    m_board->setCanClick(true);  // the game scene resuming from its pause dialog
    tapCell(0, 0);
    m_harness.advance(0.2f);
    m_board->setCanClick(true);
    tapCell(0, 3);
    m_harness.advance(1.0f);
    expectEveryTileOnItsCell();
    EXPECT_TRUE(m_board->getCanClick());
}

TEST_F(PopNodeLayerTest, ComboFeedbackFromTheThirdPopAndPraiseFromTheSixth) {
    // The pop raises the combo before the feedback is chosen, so comboBefore 2 is the third pop
    // and 5 the sixth.
    const struct {
        int comboBefore;
        bool count;
        bool praise;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false},
                 {4, true, false},  {5, true, true},   {11, true, true}};
    for (const auto& c : cases) {
        data()->setComboNum(c.comboBefore);
        tapCell(0, 0);
        const std::string shown = std::to_string(c.comboBefore + 1);
        std::vector<engine::LabelAtlas*> counts = m_harness.findAll<engine::LabelAtlas>(m_board);
        EXPECT_EQ(counts.size(), c.count ? 1u : 0u) << "combo " << shown;
        EXPECT_EQ(boardSprites("combo.png").size(), c.count ? 1u : 0u) << "combo " << shown;
        EXPECT_EQ(praiseWords().size(), c.praise ? 1u : 0u) << "combo " << shown;
        // The checks above do not end the test on failure, so emptiness is tested again before the
        // first element is used.
        if (c.count && !counts.empty()) {
            EXPECT_EQ(counts[0]->getString(), shown);
            // Each digit is 33 wide: "3" takes 33 and "12" takes 66.
            EXPECT_EQ(counts[0]->getContentSize(), engine::Size(33.0f * shown.size(), 50));
        }
        if (c.praise && !praiseWords().empty()) {
            // Centred across the board, 476 / 2 = 238, and 50 below its top, 544 - 50 = 494.
            EXPECT_EQ(praiseWords()[0]->getPosition(), Vec2(238, 494)) << "combo " << shown;
        }
        // One second outlasts both the feedback and the rest, so the next case starts clean. The
        // repaint below then restores the group at (0, 0).
        m_harness.advance(1.0f);
        EXPECT_TRUE(m_harness.findAll<engine::LabelAtlas>(m_board).empty()) << "combo " << shown;
        EXPECT_TRUE(boardSprites("combo.png").empty()) << "combo " << shown;
        EXPECT_TRUE(praiseWords().empty()) << "combo " << shown;
        paint(m_board, kBoard);
    }
}

TEST_F(PopNodeLayerTest, ComboFeedbackIsPlacedBesideThePopAndAnimated) {
    data()->setComboNum(11);
    tapCell(0, 0);  // column 0: the feedback moves right to the width of "12"
    engine::LabelAtlas* count = m_harness.findFirst<engine::LabelAtlas>(m_board);
    ASSERT_NE(count, nullptr);
    // at() throws on an empty list, so a missing picture fails the test instead of reading past
    // the end.
    engine::Sprite* picture = boardSprites("combo.png").at(0);
    const engine::Size pictureSize = picture->getContentSize();
    EXPECT_EQ(picture->getPosition(), Vec2(66 + pictureSize.width / 2, pictureSize.height / 2));
    // The picture's left edge is at 66, and the count stands one digit width to the left of that,
    // at 33. It starts at height 100 and comes down to 25 within half a second.
    EXPECT_EQ(count->getPosition(), Vec2(66 - 33, 100));
    EXPECT_FLOAT_EQ(picture->getScale(), 0.2f);
    EXPECT_EQ(picture->getOpacity(), 0);
    engine::Sprite* praise = praiseWords().at(0);
    EXPECT_FLOAT_EQ(praise->getScale(), 0.4f);
    EXPECT_EQ(praise->getOpacity(), 50);
    m_harness.advance(0.5f);
    EXPECT_EQ(count->getPosition(), Vec2(66 - 33, 25));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(picture->getOpacity(), 255);
    // At 0.75 s the combo picture has gone while the praise is still up; the previous test shows
    // that both are gone after a full second.
    m_harness.advance(0.25f);
    EXPECT_EQ(praiseWords().size(), 1u);
    EXPECT_TRUE(boardSprites("combo.png").empty());
}

TEST_F(PopNodeLayerTest, TheColourPropRemovesEveryTileOfTheDiagonalCellsColour) {
    // Colour 5 stands at cell (2, 2); the board holds 14 of it.
    int fives = 0;
    // Counted from the painted board, so the expectations below follow kBoard when it is edited.
    for (PopNode* tile : tiles()) {
        fives += tile->getType() == 5;
    }
    data()->setCurrentScore(100);
    data()->setComboNum(2);
    m_board->RemoveOneColor(2);
    // The prop pays a flat 1000 plus 60 for each tile. Rows 1 to 6 of kBoard hold 2 + 3 + 3 + 4 +
    // 3 + 4 = 19 fives, so the score becomes 100 + 1000 + 1140 = 2240.
    EXPECT_EQ(data()->getCurrentScore(), 100 + 1000 + 60 * fives);
    EXPECT_EQ(data()->getComboNum(), 3);
    // No word sound here, although the combo reaches 3: the prop plays only the pop sound.
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/elminate.mp3"});
    EXPECT_EQ(static_cast<int>(bursts().size()), fives);
    EXPECT_EQ(static_cast<int>(m_board->getSelectNodes().size()), fives);
    // The selection still lists the removed tiles, but they have already been refilled, so none is
    // hidden or marked.
    for (PopNode* tile : tiles()) {
        EXPECT_TRUE(tile->isVisible());
        EXPECT_FALSE(tile->getisSelect());
    }
    // The combo feedback stands at the lowest, then leftmost 5: cell (1, 3).
    engine::Sprite* picture = boardSprites("combo.png").at(0);
    EXPECT_EQ(picture->getPosition(), Vec2(204 + picture->getContentSize().width / 2,
                                           68 + picture->getContentSize().height / 2));

    // At 0.4 s the board still rests, so a second use changes neither score nor combo.
    m_harness.advance(0.4f);
    m_board->RemoveOneColor(2);
    EXPECT_EQ(data()->getCurrentScore(), 100 + 1000 + 60 * fives);
    EXPECT_EQ(data()->getComboNum(), 3);
    m_harness.advance(0.1f);
    expectEveryTileOnItsCell();
}

TEST_F(PopNodeLayerTest, ARandomPropColourIsAlwaysOneOfTheDiagonalCells) {
    for (int second = 0; second < 12; ++second) {
        // Each second gives another random draw, so the loop tries twelve of them, repeatably.
        engine::fixWallClock(1767225600 + second);
        data()->setIconNum(5);
        m_board = showBoard();
        // The 2s stand on (1, 1) to (5, 5) and 3s everywhere else. Hitting any of the five cells
        // removes five tiles for 1300, while picking a 3 would remove 51 and score 1000 + 60 * 51
        // = 4060.
        paint(m_board, {"3333333", "3333333", "3333323", "3333233", "3332333", "3323333", "3233333",
                        "3333333"});
        data()->setCurrentScore(0);
        m_board->RemoveOneColor(0);
        EXPECT_EQ(data()->getCurrentScore(), 1000 + 60 * 5) << "second " << second;
    }
}

TEST_F(PopNodeLayerTest, ThePropDoesNothingWhileTheBoardRestsOrForACellOffTheBoard) {
    m_board->RemoveOneColor(7);  // cell (8, 0) does not exist on 8 rows
    m_board->RemoveOneColor(-2);
    EXPECT_EQ(data()->getCurrentScore(), 0);
    // A refused prop must not start a rest either, or the tap below would be ignored.
    EXPECT_TRUE(m_board->getCanClick());
    tapCell(0, 0);
    const int score = data()->getCurrentScore();
    m_board->RemoveOneColor(1);
    EXPECT_EQ(data()->getCurrentScore(), score);
    m_harness.advance(0.5f);
    m_board->setCanClick(false);
    m_board->RemoveOneColor(1);
    EXPECT_EQ(data()->getCurrentScore(), score);
    // The one sound is that of the tap; none of the four prop calls added another.
    EXPECT_EQ(m_harness.soundFiles().size(), 1u);
}

}  // namespace
