/*
 * Plays whole levels through the game scene and checks the clock, score, props, pause, stored
 * results, dead-board hint, vibration and screen lock. A test starts a level with playLevel, which
 * has already run one frame, then moves time by harness frames or by one long director frame, and
 * compares the scene's HUD with GameData and the level model. Those three hold the same values
 * separately, so many checks read more than one of them. DeadBoardSceneTest adds a fixed wall
 * clock, from which the board's seed follows, to get a board with or without a group.
 */
#include "game/play/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApplication.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelModel.h"
#include "game/board/PopNode.h"
#include "game/board/PopNodeLayer.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/play/FailDialog.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"
#include "game/state/Settings.h"
#include "game/ui/ModalDialog.h"
#include "tests/board/BoardFixture.h"
#include "tests/harness/LogCapture.h"
#include "tests/play/SceneFixture.h"

namespace {

class GameSceneTest : public SceneFixture {
protected:
    GameData* data() { return GameData::getIns(); }
    // The casts in this helper and the two below are unchecked: the tag must name a child of that
    // type in the scene m_game points to.
    std::string label(int tag) {
        return static_cast<engine::LabelAtlas*>(m_game->getChildByTag(tag))->getString();
    }
    float bar() {
        return static_cast<engine::ProgressTimer*>(m_game->getChildByTag(GameScene::kTagClock))
            ->getPercentage();
    }
    PopNodeLayer* board() {
        return static_cast<PopNodeLayer*>(m_game->getChildByTag(GameScene::kTagBoard));
    }
    // Taps every cell of the bottom row, which no dialog's button covers.
    void tapTheBottomRow() {
        // Cells are 68 units wide, so the centres run from x = 34 in column 0 to x = 442 in column
        // 6, all at y = 34.
        for (int col = 0; col < 7; ++col) {
            m_harness.tap(BoardFixture::onScreen({68.0f * col + 34, 34}));
        }
    }
    // The time prop (0) or the colour prop (1), as the HUD's prop menu holds them.
    engine::Node* prop(int index) {
        // The prop menu is recognised by its position alone, so moving it on the HUD means
        // changing this point too.
        for (engine::Menu* menu : m_harness.findAll<engine::Menu>(m_game)) {
            if (menu->getPosition() == engine::Vec2(240, 45)) {
                return menu->getChildren()[index];
            }
        }
        // Records the failure and returns the scene, so that a caller tapping or measuring the
        // result does not meet a null pointer.
        ADD_FAILURE() << "no prop menu";
        return m_game;
    }
    // Lets the clock run in one frame until `seconds` are left.
    void runClockTo(float seconds) {
        // One frame as long as the surplus: with 29.98 s left and 0.2 asked for, it lasts 29.78 s.
        // The argument must be below the time left, or the frame would be negative.
        engine::Director::getInstance()->stepFrame(m_game->getLevel().secondsLeft() - seconds);
    }
    size_t dialogs() { return m_harness.findAll<ModalDialog>().size(); }

    GameScene* m_game = nullptr;
};

TEST_F(GameSceneTest, EveryLevelStartsWithAFullClockItsNumberAndTarget) {
    // Levels from all three modes, among them the first of mode 1 and the last of modes 2 and 3.
    const struct { int mode, level; } cases[] = {{1, 1}, {1, 7}, {2, 12}, {2, 30}, {3, 40}};
    for (const auto& c : cases) {
        m_game = playLevel(c.mode, c.level);
        ASSERT_NE(m_game, nullptr);
        EXPECT_EQ(GameScene::m_GameScene, m_game);
        EXPECT_EQ(data()->getLimitTime(), 30.0f);
        EXPECT_EQ(label(GameScene::kTagLevel), std::to_string(c.level));
        EXPECT_EQ(label(GameScene::kTagScore), "0");
        EXPECT_EQ(label(GameScene::kTagTarget), std::to_string(data()->getLimitScore()));
        EXPECT_EQ(m_game->getLevel().target(), data()->getLimitScore());
        EXPECT_EQ(m_game->getLevel().rows(), data()->getRowNum());
        EXPECT_EQ(m_game->getGameState(), STATE_PLAYING);
        EXPECT_TRUE(board()->getCanClick());
        // The one frame run so far took a sixtieth from the full clock.
        EXPECT_FLOAT_EQ(data()->getCurrentTime(), 30.0f - 1.0f / 60);
        // After one frame 99.94 percent of the time is left, and the bar stands at the whole
        // number below.
        EXPECT_EQ(bar(), 99.0f) << c.mode << "/" << c.level;
    }
}

TEST_F(GameSceneTest, AFrameLongerThanTheTimeLeftEndsTheLevelAtZeroAndJudgesItOnce) {
    m_game = playLevel(1, 1);
    runClockTo(0.2f);
    // Takes 0.5 s from a clock with 0.2 s left; the time must stop at 0 and not become -0.3.
    engine::Director::getInstance()->stepFrame(0.5f);
    EXPECT_EQ(data()->getCurrentTime(), 0.0f);
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_EQ(m_game->getGameState(), STATE_STOPPED);
    EXPECT_FALSE(board()->getCanClick());
    // Two more seconds of frames, in which a second judgement would add another dialog.
    m_harness.step(120);
    EXPECT_EQ(m_harness.findAll<FailDialog>().size(), 1u);
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_EQ(data()->getCurrentTime(), 0.0f);
}

TEST_F(GameSceneTest, APauseHoldsTheClockAndTheBarUntilResumed) {
    m_game = playLevel(1, 1);
    runClockTo(12.3f);
    // One ordinary frame after the long one, so that the time and the bar noted here are those of
    // a level in normal play.
    m_harness.step();
    const float paused = data()->getCurrentTime();
    const float barAtPause = bar();
    tapFrame("pause.png");
    EXPECT_EQ(m_game->getGameState(), STATE_STOPPED);
    m_harness.step(300);
    EXPECT_EQ(data()->getCurrentTime(), paused);
    // Called directly, since the dialog covers the prop and a tap would not reach it.
    m_game->TimePropCallBack(nullptr);  // the clock fills, the bar must not follow yet
    m_harness.step(30);
    EXPECT_EQ(data()->getCurrentTime(), 30.0f);
    EXPECT_EQ(bar(), barAtPause);
    tapFrame("resume_btn.png");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(m_game->getGameState(), STATE_PLAYING);
    m_harness.step();
    // Only the single frame after the resume has been taken off; the 330 frames spent paused cost
    // nothing.
    EXPECT_FLOAT_EQ(data()->getCurrentTime(), 30.0f - 1.0f / 60);
    EXPECT_EQ(bar(), 99.0f);
}

TEST_F(GameSceneTest, TheTimePropRefillsTheClockAndChangesNothingElse) {
    m_game = playLevel(1, 1);
    runClockTo(3.5f);
    // Node pointers, so the later comparison shows that the very same tiles remain in the same
    // order, not just equally many.
    const std::vector<PopNode*> tiles = m_harness.findAll<PopNode>(board());
    tapNode(prop(0));
    EXPECT_EQ(data()->getCurrentTime(), 30.0f);
    // Pressing again on a full clock must not push it past 30 s.
    tapNode(prop(0));
    EXPECT_EQ(data()->getCurrentTime(), 30.0f);
    EXPECT_EQ(data()->getCurrentScore(), 0);
    EXPECT_EQ(m_game->getGameState(), STATE_PLAYING);
    EXPECT_EQ(m_harness.findAll<PopNode>(board()), tiles);
    m_harness.step();
    EXPECT_EQ(bar(), 99.0f);  // any frame takes a full clock just under 100 %
}

TEST_F(GameSceneTest, ThePropsAndTheBoardDoNothingUnderThePauseDialog) {
    m_game = playLevel(1, 1);
    tapFrame("pause.png");
    // Slightly under 30 s after the first frame, so a refill by the time prop below would show in
    // the exact comparison.
    const float paused = data()->getCurrentTime();
    tapNode(prop(1));
    tapTheBottomRow();
    tapNode(prop(0));
    m_harness.step(60);
    EXPECT_EQ(data()->getCurrentScore(), 0);
    EXPECT_EQ(data()->getCurrentTime(), paused);
    EXPECT_EQ(m_harness.findAll<PauseDialog>().size(), 1u);
}

TEST_F(GameSceneTest, APopShowsItsScoreOnTheHud) {
    m_game = playLevel(1, 1);
    tapNode(prop(1));
    // The colour prop's one press brings the points; the three checks then tie together the
    // session's score, the model's and the label's.
    EXPECT_GT(data()->getCurrentScore(), 1000);
    EXPECT_EQ(data()->getCurrentScore(), m_game->getLevel().score());
    EXPECT_EQ(label(GameScene::kTagScore), std::to_string(data()->getCurrentScore()));
}

// The board's rest after a pop ends by itself; a level that ended or paused meanwhile
// must stay closed, so the score stored is the score shown.
TEST_F(GameSceneTest, NoTapReachesTheBoardAfterTheLevelEndedOrPausedDuringTheRest) {
    for (bool pause : {false, true}) {
        m_game = playLevel(1, 1);
        // Leaves so little time that the clock runs out during the rest that follows the pop.
        runClockTo(0.2f);
        tapNode(prop(1));
        const int score = data()->getCurrentScore();
        // Without points from the pop, the comparisons below would prove nothing.
        ASSERT_GT(score, 0);
        if (pause) {
            tapFrame("pause.png");
        }
        // Three times what the clock had left, so in the first round the level has ended by now;
        // in the second the pause holds it.
        m_harness.advance(0.6f);
        EXPECT_FALSE(board()->getCanClick()) << (pause ? "pause" : "end");
        tapTheBottomRow();
        // Skips the touch handling, so the refusal has to come from the scene or the level and not
        // from a dialog lying on top.
        m_game->ColorPropCallBack(nullptr);
        EXPECT_EQ(data()->getCurrentScore(), score);
        EXPECT_EQ(label(GameScene::kTagScore), std::to_string(score));
    }
    EXPECT_EQ(FileData::getIns()->readDataByMode(MODE_EASY).at("1_2"), data()->getCurrentScore());
}

// The static updateGUI can be called at any time, even on a screen without a game scene. The two
// calls at the end have no check after them: they pass by returning without touching the missing
// HUD.
TEST_F(GameSceneTest, UpdateGuiWithoutALiveGameSceneDoesNothing) {
    m_game = playLevel(1, 1);
    m_game->PauseCallBack(nullptr);
    tapFrame("return_btn.png");
    finishFade();
    ASSERT_NE(shown<LevelChoiceScene>(), nullptr);
    EXPECT_EQ(GameScene::m_GameScene, nullptr);
    GameScene::updateGUI(GUI_SCORE, 5);
    GameScene::updateGUI(GUI_TIME, 50);
}

TEST_F(GameSceneTest, ARestartedLevelKeepsTheNewScenesRegistration) {
    m_game = playLevel(2, 5);
    tapNode(prop(1));
    ASSERT_GT(data()->getCurrentScore(), 0);
    m_game->ReStartGame();
    finishFade();
    // The old pointer in m_game is not used after the fade, because the scene it names has been
    // replaced.
    GameScene* fresh = shown<GameScene>();
    ASSERT_NE(fresh, nullptr);
    // During the fade both scenes exist, so the old one going away after the new one has
    // registered must not clear the pointer.
    EXPECT_EQ(GameScene::m_GameScene, fresh);
    EXPECT_EQ(data()->getCurrentLevel(), 5);
    EXPECT_EQ(data()->getCurrentScore(), 0);
    EXPECT_EQ(fresh->getLevel().score(), 0);
}

TEST_F(GameSceneTest, NextAfterAModesLastLevelLeadsToTheModeChoice) {
    for (int mode : {1, 2, 3}) {
        // The modes end at levels 20, 30 and 40. NextGame is called without playing the level, as
        // only the choice of the next screen matters here.
        const int last = mode == 1 ? 20 : mode == 2 ? 30 : 40;
        m_game = playLevel(mode, last);
        m_game->NextGame();
        finishFade();
        EXPECT_NE(shown<ModeChoiceScene>(), nullptr) << "mode " << mode;
        EXPECT_EQ(data()->getCurrentLevel(), last);
    }
}

TEST_F(GameSceneTest, NextAfterLevel19StartsLevel20Afresh) {
    m_game = playLevel(1, 19);
    finishLevelWith(data()->getLimitScore() + 1);
    tapFrame("next_btn.png");
    finishFade();
    m_game = shown<GameScene>();
    ASSERT_NE(m_game, nullptr);
    EXPECT_EQ(data()->getCurrentLevel(), 20);
    EXPECT_EQ(label(GameScene::kTagLevel), "20");
    EXPECT_EQ(data()->getCurrentScore(), 0);
    // Just one frame has been taken from the new clock, so the time spent in the fade did not
    // count against the level.
    EXPECT_FLOAT_EQ(data()->getCurrentTime(), 30.0f - 1.0f / 60);
}

// What the scene stores when a level ends: the record file, and the levels reached
// flushed to the settings file, as the next launch reads them.
TEST_F(GameSceneTest, TheResultReachesTheRecordFileAndTheSettingsFile) {
    // The cases share one data directory and run in this order: each expects what the earlier ones
    // stored, so moving one changes the right values for the rest.
    const struct {
        const char* name;
        int level;
        bool pass;
        int reached;  // Mode1_Level_Num afterwards
        bool nextOpen;
    } cases[] = {
        {"a pass of level 3", 3, true, 4, true},
        {"a fail of level 3 keeps what the pass stored", 3, false, 4, true},
        {"a pass of level 1 keeps the level reached", 1, true, 4, true},
        {"a fail of level 5", 5, false, 4, false},
    };
    // Stars of the pass of level 3, kept because the later fail must leave them in the record
    // although its own outcome differs.
    int starsOf3 = 0;
    for (const auto& c : cases) {
        m_game = playLevel(1, c.level);
        finishLevelWith(c.pass ? data()->getLimitScore() + 1 : 0);
        const LevelModel& level = m_game->getLevel();
        ASSERT_EQ(level.outcome()->passed, c.pass) << c.name;
        if (c.level == 3 && c.pass) {
            starsOf3 = level.outcome()->stars;
        }
        const int stars = c.level == 3 ? starsOf3 : level.outcome()->stars;
        RecordMap stored = FileData::getIns()->readDataByMode(MODE_EASY);
        // The last score is overwritten by each result, a fail's 0 included, whereas the stars of
        // a pass survive a fail.
        EXPECT_EQ(stored[recordKey(c.level, RecordField::LastScore)], level.score()) << c.name;
        EXPECT_EQ(stored[recordKey(c.level, RecordField::Stars)], stars) << c.name;
        // A level counts as open once it has a record: passing 3 creates one for 4, while failing
        // 5 creates none for 6.
        EXPECT_EQ(hasRecord(stored, c.level + 1), c.nextOpen) << c.name;
        EXPECT_EQ(stored, data()->getValueMap()) << c.name;
        engine::UserDefault::destroyInstance();  // read the file again
        // The default of 0 matches no expected value, so a number that never reached the file
        // fails the check.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(settings::kMode1LevelNum, 0),
                  c.reached)
            << c.name;
    }
}

TEST_F(GameSceneTest, GoingToTheBackgroundPausesALevelInPlayOnly) {
    GameApplication app;
    m_game = playLevel(1, 1);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // A second round while the level is already stopped must not stack another pause dialog on the
    // first.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(m_harness.findAll<PauseDialog>().size(), 1u);
    EXPECT_EQ(m_game->getGameState(), STATE_STOPPED);
    tapFrame("resume_btn.png");
    finishLevelWith(0);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // The one dialog left is the result's; a judged level gets no pause dialog.
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_EQ(m_harness.findAll<PauseDialog>().size(), 0u);
}

// Level 40 of mode 3, 9 x 7 in seven colours, seeded from the first second from `from` on
// whose board is dead at the start (`dead`) or live.
std::time_t levelFortyFrom(std::time_t from, bool dead) {
    // Fills GameData with the level's rows, columns and colours, which the setup reads next; it
    // has to come first.
    GameConfig::getIns()->initGameData(MODE_HARD, 40);
    LevelSetup setup;
    setup.rows = GameData::getIns()->getRowNum();
    setup.cols = GameData::getIns()->getColNum();
    setup.colours = GameData::getIns()->getIconNum();
    // Tries one seed per second with no upper limit and stops at the first that fits. For dead =
    // true that is a board where holdsGroup gives false; for dead = false, one where it gives
    // true.
    for (std::time_t second = from;; ++second) {
        setup.seed = static_cast<long>(second);
        if (holdsGroup(LevelModel(setup).cells()) != dead) {
            return second;
        }
    }
}

class DeadBoardSceneTest : public GameSceneTest {
protected:
    // The fixed clock is global and would otherwise carry over into the tests that follow.
    void TearDown() override { engine::releaseWallClock(); }
    // Plays level 40 of mode 3 on a board dead from the start, or live.
    void playLevelForty(bool dead) {
        // Must come before playLevel, because the scene takes its seed from the clock when it is
        // made. The assertion below confirms that the board matches the one the search found.
        engine::fixWallClock(levelFortyFrom(1767225600, dead));
        m_game = playLevel(MODE_HARD, 40);
        ASSERT_EQ(m_game->getLevel().isBoardDead(), dead);
    }
    bool captionShown() {
        // Looks at visibility and not mere presence, since the caption's sprite can be in the
        // scene while hidden.
        for (engine::Sprite* caption : m_harness.findSpritesWithFrame("no_moves.png", m_game)) {
            if (caption->isVisible()) {
                return true;
            }
        }
        return false;
    }
    // Whether the colour prop's button grows and shrinks over `frames` frames.
    bool propPulses(int frames) {
        bool grew = false;
        for (int i = 0; i < frames; ++i) {
            m_harness.step();
            // Remembers growth seen in any frame, as the button may be back at its normal size by
            // the last one. All frames are run even after a hit.
            grew = grew || prop(1)->getScale() > 1.05f;
        }
        return grew;
    }
};

TEST_F(DeadBoardSceneTest, ADeadBoardShowsTheCaptionAndPulsesTheColourPropUntilAPop) {
    // Created before the level, as the message may be logged during its start.
    harness::LogCapture log;
    playLevelForty(true);
    EXPECT_TRUE(propPulses(30));
    EXPECT_TRUE(captionShown());
    // Thirty frames have passed by now, so a count of 1 also shows that the message is not
    // repeated per frame.
    EXPECT_EQ(log.countContaining("the board has no group of three"), 1);
    tapNode(prop(1));
    m_harness.step();
    EXPECT_FALSE(captionShown()) << "the pop takes the caption away";
    EXPECT_FALSE(propPulses(15)) << "and the pulse";
    // Exactly 1, so the pulse does not leave the button stuck at a size in between.
    EXPECT_EQ(prop(1)->getScale(), 1.0f);
}

TEST_F(DeadBoardSceneTest, ALiveBoardShowsNeither) {
    harness::LogCapture log;
    playLevelForty(false);
    EXPECT_FALSE(propPulses(30));
    EXPECT_FALSE(captionShown());
    EXPECT_EQ(log.countContaining("the board has no group of three"), 0);
}

TEST_F(DeadBoardSceneTest, TheLevelsEndTakesTheHintAway) {
    playLevelForty(true);
    // No prop is pressed for a target of 0, so it is the end of the level and not a pop that
    // removes the hint.
    finishLevelWith(0);
    EXPECT_FALSE(captionShown());
    EXPECT_EQ(prop(1)->getScale(), 1.0f);
}

TEST_F(DeadBoardSceneTest, APopBuzzesOnceAndARefusedTapTwiceWhileTheSoundIsOn) {
    for (bool sound : {true, false}) {
        playLevelForty(true);
        GameData::getIns()->setNeedSound(sound);
        engine::Device* device = engine::Device::getInstance();
        // Drops what earlier rounds left, so the list holds only the two taps below.
        device->clearVibrations();
        m_harness.tap(BoardFixture::onScreen({34, 34}));  // no group anywhere: refused
        m_harness.advance(0.5f);
        tapNode(prop(1));
        // One inner list per tap, in order: buzz, gap, buzz for the refused one, then a single
        // buzz for the pop. With the sound off the whole list must stay empty.
        const std::vector<std::vector<int>> felt = {{20, 80, 20}, {20}};
        EXPECT_EQ(device->getVibrations(), sound ? felt : std::vector<std::vector<int>>{})
            << (sound ? "sound on" : "sound off");
    }
}

TEST_F(GameSceneTest, TheScreenIsKeptAwakeWhilePlayRuns) {
    engine::Device* device = engine::Device::getInstance();
    m_game = playLevel(1, 1);
    EXPECT_TRUE(device->isScreenKeptAwake()) << "from the level's start";
    tapFrame("pause.png");
    EXPECT_FALSE(device->isScreenKeptAwake()) << "paused";
    tapFrame("resume_btn.png");
    EXPECT_TRUE(device->isScreenKeptAwake()) << "resumed";
    finishLevelWith(0);
    EXPECT_FALSE(device->isScreenKeptAwake()) << "judged";
    tapFrame("again_btn.png");
    // Checked while the fade is still to run: the new level asks for the screen at its start, not
    // when the fade is over.
    EXPECT_TRUE(device->isScreenKeptAwake()) << "the level again";
    finishFade();
    tapFrame("pause.png");
    tapFrame("return_btn.png");
    EXPECT_FALSE(device->isScreenKeptAwake()) << "back to the level choice";
}

}  // namespace
