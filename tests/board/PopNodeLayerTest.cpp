/*
 * Checks that the board on screen follows its level. A tap goes through the harness to the
 * PopNodeLayer and on to the level, and the tests read back the tiles, particle bursts, sounds,
 * combo pictures and the score and combo kept in GameData. The grid changes within the tap, while
 * the tiles travel there over later frames, so a test reads getNode() right after a tap but
 * positions only after advancing time. Half a second ends both the rest and the falls, which is
 * why most taps are followed by that step.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/board/PopNode.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameData.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/DrawnBoards.h"
#include "tests/harness/LogCapture.h"

namespace {

using engine::Vec2;

// Every test begins with kMixedBoard on screen in seven colours. The helpers look under m_board,
// so a test that shows another board has to store it there before using them.
class PopNodeLayerTest : public BoardFixture {
protected:
    void SetUp() override {
        m_board = showBoard(kMixedBoard, 7);
        // Leaves only the sounds a test causes itself, since several tests compare the whole list.
        m_harness.clearSounds();
    }

    GameData* data() { return GameData::getIns(); }
    std::vector<PopNode*> tiles() { return m_harness.findAll<PopNode>(m_board); }
    std::vector<engine::ParticleSystem*> bursts() {
        return m_harness.findAll<engine::ParticleSystem>(m_board);
    }
    // The sprites directly on the board showing `frame`.
    std::vector<engine::Sprite*> boardSprites(const std::string& frame) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : m_board->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The cast gives null for a child that is not a sprite, so it is tested before the
            // frame name is read.
            if (sprite && sprite->getSpriteFrameName() == frame) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // Tries all five word frames, 0 to 4, so a test can tell that no word is shown, or exactly
    // one, without naming it.
    std::vector<engine::Sprite*> praiseWords() {
        std::vector<engine::Sprite*> found;
        for (int k = 0; k < 5; ++k) {
            for (engine::Sprite* s : boardSprites("pop_word_" + std::to_string(k) + ".png")) {
                found.push_back(s);
            }
        }
        return found;
    }
    // A tile's position is its lower left corner, so half its size leads to the middle, where
    // bursts and the warning mark are expected.
    static Vec2 centreOf(const PopNode* tile) {
        return tile->getPosition() +
               Vec2(tile->getContentSize().width / 2, tile->getContentSize().height / 2);
    }
    // Made for boards of 8 x 7. The grid, the tile's own row and column, its place and its colour
    // must all agree with the level; the tile of (2, 3) belongs at (204, 136). Positions are
    // compared exactly, so the falls must be over before this is called.
    void expectEveryTileOnItsCellInTheLevelsColour() {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 7; ++c) {
                PopNode* tile = m_board->getNode(r, c);
                EXPECT_EQ(tile->getRow(), r) << "cell " << r << "," << c;
                EXPECT_EQ(tile->getCol(), c) << "cell " << r << "," << c;
                EXPECT_EQ(tile->getPosition(), Vec2(68.0f * c, 68.0f * r))
                    << "cell " << r << "," << c;
                EXPECT_EQ(tile->getType(), m_level.cells().at({r, c}).colour)
                    << "cell " << r << "," << c;
            }
        }
    }

    PopNodeLayer* m_board = nullptr;
};

// A cell is 68 wide and high: 7 columns and 8 rows make 476 x 544, and a ninth row makes 612. The
// warning mark exists from the beginning but hidden, at order 10 above the tiles at order 0.
TEST_F(PopNodeLayerTest, TheBoardShowsEveryCellOfItsLevel) {
    EXPECT_EQ(m_board->getContentSize(), engine::Size(476, 544));
    EXPECT_EQ(m_board->getOpacity(), 0);
    EXPECT_EQ(tiles().size(), 56u);
    expectEveryTileOnItsCellInTheLevelsColour();
    for (PopNode* tile : tiles()) {
        EXPECT_EQ(tile->getLocalZOrder(), 0);
        EXPECT_EQ(tile->getIconNo(), m_level.artVariant());
    }
    engine::Sprite* warning = m_board->getWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getSpriteFrameName(), "error.png");
    EXPECT_FALSE(warning->isVisible());
    EXPECT_FLOAT_EQ(warning->getScale(), 0.5f);
    EXPECT_EQ(warning->getLocalZOrder(), 10);
    EXPECT_TRUE(m_board->getCanClick());

    PopNodeLayer* tall = showBoard(std::vector<std::string>(9, "1234567"), 7);
    EXPECT_EQ(tall->getContentSize(), engine::Size(476, 612));
    EXPECT_EQ(m_harness.findAll<PopNode>(tall).size(), 63u);
    EXPECT_EQ(tall->getNode(8, 6)->getPosition(), Vec2(408, 544));
}

TEST_F(PopNodeLayerTest, APopBurstsSoundsAndKeepsTheSessionsScoreAndCombo) {
    // Taken before the tap, because the pop moves the tiles to other cells at once while the
    // bursts must stand where the tiles were.
    std::vector<Vec2> centres;
    for (int c : {1, 0, 2}) {  // the group as the level found it, the tapped tile first
        centres.push_back(centreOf(m_board->getNode(0, c)));
    }
    tapCell(0, 1);
    EXPECT_EQ(data()->getCurrentScore(), 180);
    EXPECT_EQ(data()->getComboNum(), 1);
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/elminate.mp3"});
    EXPECT_FALSE(m_board->getCanClick());
    ASSERT_EQ(m_board->getSelectNodes().size(), 3u);
    std::vector<engine::ParticleSystem*> made = bursts();
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->getLocalZOrder(), 10);
        EXPECT_EQ(made[i]->getPosition(), centres[i]) << "burst " << i;
        ASSERT_NE(made[i]->getTexture(), nullptr);
        EXPECT_NE(made[i]->getTexture()->getPath().find("effect/lizi_2.png"), std::string::npos)
            << made[i]->getTexture()->getPath();
        // The burst picture carries the number of the popped colour, here 2, and the burst uses a
        // 128 x 128 area of it.
        EXPECT_EQ(made[i]->getTextureRect(), engine::Rect(0, 0, 128, 128));
    }

    // Ends the rest so that the next tap counts, then forgets the first pop's sound.
    m_harness.advance(0.5f);
    m_harness.clearSounds();
    tapCell(0, 6);  // the five 1s, still on row 0 in column 6
    EXPECT_EQ(data()->getCurrentScore(), 180 + 550);
    EXPECT_EQ(data()->getComboNum(), 2);
    std::vector<std::string> sounds = m_harness.soundFiles();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "music/elminate.mp3");
    // A group of five adds a spoken word to the pop sound. Either of two may be picked, so both
    // are accepted.
    EXPECT_TRUE(sounds[1] == "music/music_word_0.mp3" || sounds[1] == "music/music_word_1.mp3")
        << sounds[1];
    for (const auto& effect : m_harness.sounds()) {
        EXPECT_FALSE(effect.loop);
        EXPECT_EQ(effect.pitch, 1.0f);
        EXPECT_EQ(effect.pan, 0.0f);
        EXPECT_EQ(effect.gain, 1.0f);
    }
    m_harness.advance(3.0f);
    EXPECT_TRUE(bursts().empty()) << "finished bursts leave the board";
}

// The session's combo is set to 4 by hand to show that the refusal writes 0 over it.
TEST_F(PopNodeLayerTest, ARefusedTapFlashesTheWarningMarkOnTheTappedTile) {
    data()->setComboNum(4);
    tapCell(3, 3);
    EXPECT_EQ(data()->getComboNum(), 0);
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/find_error.ogg"});
    engine::Sprite* warning = m_board->getWarning();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->getOpacity(), 255);
    EXPECT_EQ(warning->getPosition(), centreOf(m_board->getNode(3, 3)));
    for (PopNode* tile : tiles()) {
        EXPECT_TRUE(tile->isVisible());
    }
    m_harness.advance(0.5f);
    EXPECT_EQ(warning->getOpacity(), 0);
    // The mark fades by opacity alone and stays visible as a node, so opacity is what tells
    // whether it can be seen.
    EXPECT_TRUE(warning->isVisible());
}

TEST_F(PopNodeLayerTest, OnlyTapsOnTheCellsReachTheLevelAndEachIsLogged) {
    harness::LogCapture log;
    const Vec2 ignored[] = {{476, 30}, {30, 544}, {-1, 30}, {30, -1}, {500, 700}};
    for (Vec2 local : ignored) {
        m_harness.tap(onScreen(local));
    }
    EXPECT_TRUE(m_harness.sounds().empty());
    EXPECT_EQ(log.countContaining("ROW-->"), 0);
    m_harness.tap(onScreen({475.9f, 30}));
    EXPECT_EQ(log.countContaining("ROW-->0,COL-->6"), 1);
    tapCell(3, 3);  // the board rests: not even logged
    EXPECT_EQ(log.countContaining("ROW-->"), 1);
}

// Covers the three moves that otherwise sound: a pop of five with its voice, a refused tap and the
// colour prop. The refusal starts no rest, so the prop can follow it directly.
TEST_F(PopNodeLayerTest, WithSoundOffNothingPlays) {
    data()->setNeedSound(false);
    tapCell(0, 4);
    m_harness.advance(0.5f);
    tapCell(3, 3);
    m_board->RemoveOneColor(2);
    EXPECT_TRUE(m_harness.sounds().empty());
}

// Follows single tiles by pointer. After the pop of the 2s, the tile of (1, 0) is found at (0, 0)
// and that of (7, 1) at (6, 1), while column 4 keeps its tiles.
TEST_F(PopNodeLayerTest, SurvivorsFallIntoTheGapsAndThePoppedTilesGrowBackAtTheTop) {
    std::vector<PopNode*> before = tiles();
    PopNode* aboveGap = m_board->getNode(1, 0);
    PopNode* topOfColumn = m_board->getNode(7, 1);
    PopNode* untouched = m_board->getNode(5, 4);
    tapCell(0, 1);
    EXPECT_EQ(m_board->getNode(0, 0), aboveGap);
    EXPECT_EQ(m_board->getNode(6, 1), topOfColumn);
    EXPECT_EQ(m_board->getNode(5, 4), untouched);
    for (int c = 0; c < 3; ++c) {
        PopNode* refilled = m_board->getNode(7, c);
        EXPECT_TRUE(refilled->isVisible()) << "column " << c;
        EXPECT_FALSE(refilled->getisSelect()) << "column " << c;
        EXPECT_EQ(refilled->getPosition(), Vec2(68.0f * c, 68 * 7)) << "column " << c;
        // The popped tiles stand on their new cells at once and grow there instead of falling in;
        // it is the sprite inside the tile that is scaled, not the tile.
        EXPECT_FLOAT_EQ(refilled->getSprite()->getScale(), 0.1f) << "column " << c;
    }
    // The survivor is still falling; half a second later everything stands on its cell.
    EXPECT_EQ(aboveGap->getPosition(), Vec2(0, 68));
    m_harness.step();
    EXPECT_LT(aboveGap->getPositionY(), 68);
    m_harness.advance(0.5f);
    expectEveryTileOnItsCellInTheLevelsColour();
    std::vector<PopNode*> after = tiles();
    // The same 56 tiles before and after: popped tiles are used again, none is created or
    // destroyed. Sets are compared because the order does not matter.
    EXPECT_EQ(std::set<PopNode*>(after.begin(), after.end()),
              std::set<PopNode*>(before.begin(), before.end()));
}

// Each resume opens the taps before the rest is over, so pops come at 0, 0.2 and 0.4 s and catch
// tiles still falling from the pop before. A tile whose fall is cut short must still end on its
// latest cell.
TEST_F(PopNodeLayerTest, PopsResumedWithinTheRestStillEndWithEveryTileOnItsCell) {
    m_board = showBoard(kStripedBoard);
    tapCell(0, 0);
    m_harness.advance(0.2f);
    m_level.pause();  // the game scene's pause dialog, resumed at once
    m_level.resume();
    tapCell(0, 0);
    m_harness.advance(0.2f);
    m_level.pause();
    m_level.resume();
    tapCell(0, 3);
    m_harness.advance(1.0f);
    expectEveryTileOnItsCellInTheLevelsColour();
    EXPECT_TRUE(m_board->getCanClick());
}

// Calls the feedback directly, so no pops are needed to reach a combo of 12. (204, 136) is the
// corner of cell (2, 3). A digit is 33 wide, which makes "12" 66 x 50. The praise word stands at
// half the board's width and 50 below its top, whatever the cell.
TEST_F(PopNodeLayerTest, ComboFeedbackShowsTheCountAndPictureAndAPraiseWord) {
    const struct {
        int combo;
        int praise;
    } cases[] = {{3, -1}, {5, -1}, {6, 2}, {12, 4}};
    for (const auto& c : cases) {
        m_board->CheckCombo({204, 136}, {c.combo, {2, 3}, c.praise});
        const std::string shown = std::to_string(c.combo);
        std::vector<engine::LabelAtlas*> counts = m_harness.findAll<engine::LabelAtlas>(m_board);
        ASSERT_EQ(counts.size(), 1u) << "combo " << shown;
        EXPECT_EQ(counts[0]->getString(), shown);
        EXPECT_EQ(counts[0]->getContentSize(), engine::Size(33.0f * shown.size(), 50));
        EXPECT_EQ(boardSprites("combo.png").size(), 1u) << "combo " << shown;
        std::vector<engine::Sprite*> praise = praiseWords();
        ASSERT_EQ(praise.size(), c.praise >= 0 ? 1u : 0u) << "combo " << shown;
        if (c.praise >= 0) {
            EXPECT_EQ(praise[0]->getSpriteFrameName(),
                      "pop_word_" + std::to_string(c.praise) + ".png");
            EXPECT_EQ(praise[0]->getPosition(), Vec2(238, 494));
        }
        // One second removes count, picture and word, so the next case finds just its own.
        m_harness.advance(1.0f);
        EXPECT_TRUE(m_harness.findAll<engine::LabelAtlas>(m_board).empty()) << "combo " << shown;
        EXPECT_TRUE(boardSprites("combo.png").empty()) << "combo " << shown;
        EXPECT_TRUE(praiseWords().empty()) << "combo " << shown;
    }
}

TEST_F(PopNodeLayerTest, ComboFeedbackIsPlacedBesideThePopAndAnimated) {
    m_board->CheckCombo({0, 0}, {12, {0, 0}, 1});  // column 0: moved right to the width of "12"
    engine::LabelAtlas* count = m_harness.findFirst<engine::LabelAtlas>(m_board);
    ASSERT_NE(count, nullptr);
    engine::Sprite* picture = boardSprites("combo.png").at(0);
    const engine::Size pictureSize = picture->getContentSize();
    EXPECT_EQ(picture->getPosition(), Vec2(66 + pictureSize.width / 2, pictureSize.height / 2));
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
    m_harness.advance(0.25f);
    EXPECT_EQ(praiseWords().size(), 1u);
    EXPECT_TRUE(boardSprites("combo.png").empty());
}

// Column 4 begins at 4 * 68 = 272, which leaves room for the count, so the picture's corner sits
// on the tapped tile's corner without a shift. The first two pops must show no picture.
TEST_F(PopNodeLayerTest, TheThirdPopInARowShowsItsFeedbackBesideTheTappedTile) {
    m_board = showBoard(kStripedBoard);
    tapCell(0, 4);
    m_harness.advance(0.5f);
    tapCell(0, 4);
    m_harness.advance(0.5f);
    EXPECT_TRUE(boardSprites("combo.png").empty());
    tapCell(0, 4);
    engine::Sprite* picture = boardSprites("combo.png").at(0);
    EXPECT_EQ(picture->getPosition(), Vec2(272, 0) + Vec2(picture->getContentSize().width / 2,
                                                          picture->getContentSize().height / 2));
}

// Nineteen bursts but one sound. getSelectNodes() still lists the removed tiles after the call,
// although their own select flags are already cleared and they are visible again for the refill.
TEST_F(PopNodeLayerTest, TheColourPropBurstsEveryTileOfItsColourAndFillsThemAgain) {
    m_board->RemoveOneColor(2);  // colour 5, from cell (2, 2): 19 tiles
    EXPECT_EQ(data()->getCurrentScore(), 1000 + 60 * 19);
    EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/elminate.mp3"});
    std::vector<engine::ParticleSystem*> made = bursts();
    ASSERT_EQ(made.size(), 19u);
    EXPECT_NE(made[0]->getTexture()->getPath().find("effect/lizi_5.png"), std::string::npos);
    EXPECT_EQ(m_board->getSelectNodes().size(), 19u);
    for (PopNode* tile : tiles()) {
        EXPECT_TRUE(tile->isVisible());
        EXPECT_FALSE(tile->getisSelect());
    }
    m_harness.advance(0.5f);
    expectEveryTileOnItsCellInTheLevelsColour();
}

}  // namespace
