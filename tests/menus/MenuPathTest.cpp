/*
 * Walks through the menus as a player does, from the start screen over the mode cards and the
 * level choice into play and back, and checks what each step leaves in the session, the files and
 * the director's ended flag. relaunch() starts the app again on its start screen while stored
 * progress stays, whereas showModeChoice() puts the mode choice up directly. A choice that changes
 * the scene starts a fade, so finishFade() has to run before the next screen is touched or
 * examined. GameData holds the mode, level and cached records that the screens share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/LevelButton.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/menus/LevelPageView.h"
#include "game/menus/LogoScene.h"
#include "game/menus/ModeChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/play/SuccessDialog.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/harness/LogCapture.h"
#include "tests/play/SceneFixture.h"

namespace {

using engine::Vec2;

// The centres of the three mode cards.
const Vec2 kCards[] = {{240, 660}, {240, 400}, {240, 140}};

class MenuPathTest : public SceneFixture {
protected:
    GameData* data() { return GameData::getIns(); }
    // Collects the text of every label in the scene, so a comparison with three strings also shows
    // that the mode choice has no other labels.
    std::vector<std::string> cardTexts() {
        std::vector<std::string> texts;
        for (engine::Label* label : m_harness.findAll<engine::Label>()) {
            texts.push_back(label->getString());
        }
        return texts;
    }
    void showModeChoice() {
        m_harness.run(ModeChoiceScene::createScene(m_navigation));
        m_harness.clearSounds();
    }
    // Returns null without recording a failure, so a caller has to make sure that the level choice
    // is up first.
    LevelButton* button(int level) {
        for (LevelButton* b : m_harness.findAll<LevelButton>()) {
            if (b->getLevelId() == level) {
                return b;
            }
        }
        return nullptr;
    }
    bool exitRequested() { return engine::Director::getInstance()->hasEnded(); }
};

TEST_F(MenuPathTest, TheStartScreenWritesTheFirstRunDefaultsAndPulsesItsPrompt) {
    relaunch();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The fallback is false, so true can only come from a stored value.
    EXPECT_TRUE(store->getBoolForKey(settings::kIsExist, false));
    EXPECT_TRUE(data()->getNeedSound());
    EXPECT_TRUE(data()->getNeedMusic());
    EXPECT_EQ(data()->getMode3_Level_Num(), 1);
    engine::Sprite* prompt = m_harness.findSpritesWithFrame("start_butn.png").front();
    EXPECT_EQ(prompt->getPositionY(), prompt->getContentSize().height / 2);
    // The scale climbs evenly from 1 to 1.5 in one second and falls back in the next, so 0.5 s
    // gives 1.25. The samples at 3 s and 6 s show that the pulse repeats.
    const struct {
        float at;
        float scale;
    } pulse[] = {{0.5f, 1.25f}, {1.0f, 1.5f}, {2.0f, 1.0f}, {3.0f, 1.5f}, {6.0f, 1.0f}};
    float elapsed = 1.0f / 60;  // the frame that entered the scene
    for (const auto& p : pulse) {
        // Turns the time left into whole frames, with 0.5 added to round: from 1/60 s to 0.5 s
        // that is 29 frames, and from 3 s to 6 s it is 180.
        m_harness.step(static_cast<int>((p.at - elapsed) * 60 + 0.5f));
        elapsed = p.at;
        // One frame changes the scale by 0.5 / 60, about 0.008, so the tolerance forgives being
        // off by a single frame.
        EXPECT_NEAR(prompt->getScale(), p.scale, 0.01f) << "at " << p.at;
    }
    m_harness.releaseKey(engine::KeyCode::BACK);
    EXPECT_FALSE(exitRequested());
    // A point in the far corner, away from the prompt, shows that the tap need not hit it.
    m_harness.tap({5, 795});
    finishFade();
    EXPECT_NE(shown<ModeChoiceScene>(), nullptr);
}

TEST_F(MenuPathTest, TheModeCardsShowTheLevelsReachedAndChooseByWhereATouchBegan) {
    relaunch();
    showModeChoice();
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"1/20", "1/30", "1/40"}));
    for (int card : {0, 1, 2}) {
        for (bool sound : {true, false}) {
            // Choosing a card leaves this scene, so each round needs a new one, with its sounds
            // cleared.
            showModeChoice();
            data()->setNeedSound(sound);
            m_harness.touchDown(kCards[card]);
            engine::Sprite* panel = m_harness.findSpritesWithFrame("choice_item_bg.png")[card];
            EXPECT_EQ(panel->getScale(), 0.95f);
            // The finger slides off the card and is released elsewhere, yet the card where the
            // touch began is still chosen.
            m_harness.touchMove({470, 790});
            m_harness.touchUp({470, 790});
            EXPECT_EQ(panel->getScale(), 1.0f);
            finishFade();
            EXPECT_NE(shown<LevelChoiceScene>(), nullptr);
            EXPECT_EQ(data()->getCurrentMode(), card + 1);
            const char* voices[] = {"music/easy_mode.mp3", "music/normal_mode.mp3",
                                    "music/hard_mode.mp3"};
            EXPECT_EQ(m_harness.soundFiles(),
                      sound ? std::vector<std::string>{voices[card]} : std::vector<std::string>{});
        }
    }
    showModeChoice();
    // The height 530 lies midway between the card centres at 660 and 400. The frame after the tap
    // would let a scene change begin if one had been requested.
    m_harness.tap({240, 530});  // between two cards
    m_harness.step();
    EXPECT_NE(shown<ModeChoiceScene>(), nullptr);
}

TEST_F(MenuPathTest, AnotherModeEmptiesTheCachedRecordsAndTheSameModeKeepsThem) {
    const RecordMap cached = {{"1_1", 0}, {"1_2", 10}, {"1_3", 10}, {"1_4", 1}};
    data()->setCurrentMode(2);
    data()->setValueMap(cached);
    showModeChoice();
    // The argument counts from 0, so 1 chooses mode 2, which is already current, and the records
    // stay. No frame runs before the next call, so the mode choice is still there to take it.
    shown<ModeChoiceScene>()->ChangeSceneById(1);
    EXPECT_EQ(data()->getValueMap(), cached);
    shown<ModeChoiceScene>()->ChangeSceneById(0);
    EXPECT_EQ(data()->getCurrentMode(), 1);
    // The level choice it leads to has read mode 1 afresh: never played, level 1 open.
    RecordMap fresh;
    addOpenRecord(fresh, 1);
    EXPECT_EQ(data()->getValueMap(), fresh);
}

// On the desktop the program plays the app's Java part: the bridge ends the game.
TEST_F(MenuPathTest, TheBackKeyAsksToExitFromTheModeChoiceOnly) {
    relaunch();
    data()->setCurrentMode(1);
    m_harness.run(LevelChoiceScene::createScene(m_navigation));
    m_harness.releaseKey(engine::KeyCode::BACK);
    playLevel(1, 1);
    m_harness.releaseKey(engine::KeyCode::BACK);
    tapFrame("pause.png");
    m_harness.releaseKey(engine::KeyCode::BACK);
    EXPECT_FALSE(exitRequested());

    showModeChoice();
    // Capturing starts only here, which keeps the earlier back presses on the other screens out of
    // the counts below.
    harness::LogCapture log;
    m_harness.releaseKey(engine::KeyCode(27));
    EXPECT_FALSE(exitRequested());
    m_harness.releaseKey(engine::KeyCode::BACK);
    EXPECT_TRUE(exitRequested());
    EXPECT_FALSE(shown<ModeChoiceScene>()->getHasExitDialog());
    EXPECT_EQ(log.countContaining("jjni------>Backkey click===27"), 1);
    EXPECT_EQ(log.countContaining("jjni------>Backkey click===6"), 1);
    // Both keys are logged as clicks, but only BACK goes on to the exit request, hence a single
    // line.
    EXPECT_EQ(log.countContaining("jjni------>enter"), 1);
}

// The way a player goes: start screen, mode card, level 1, the clock runs out, then the
// progress every screen shows, also after the next launch.
TEST_F(MenuPathTest, AWholeLevelFromTheStartScreenAndTheProgressItLeaves) {
    relaunch();
    m_harness.tap({240, 400});
    finishFade();
    m_harness.tap(kCards[0]);
    finishFade();
    ASSERT_NE(button(1), nullptr);
    EXPECT_TRUE(button(2)->getIsLock());
    tapNode(button(1)->getIcon());
    finishFade();
    ASSERT_NE(shown<GameScene>(), nullptr);
    EXPECT_EQ(data()->getCurrentLevel(), 1);
    const int target = data()->getLimitScore();

    // Integer arithmetic for 1.3 times the target, which earns three stars: a target of 1000 would
    // give 1300.
    finishLevelWith(target * 13 / 10);
    ASSERT_NE(shown<SuccessDialog>(), nullptr);
    EXPECT_EQ(shown<SuccessDialog>()->getStarNums(), 3);
    tapFrame("next_btn.png");
    finishFade();
    EXPECT_EQ(data()->getCurrentLevel(), 2);
    // A score of 0 loses level 2. Playing again and returning must both leave it open but without
    // stars, and level 3 locked.
    finishLevelWith(0);
    tapFrame("again_btn.png");
    finishFade();
    EXPECT_EQ(data()->getCurrentLevel(), 2);
    finishLevelWith(0);
    tapFrame("return_btn.png");
    finishFade();

    ASSERT_NE(shown<LevelChoiceScene>(), nullptr);
    EXPECT_FALSE(button(2)->getIsLock());
    EXPECT_EQ(button(1)->getStarNum(), 3);
    EXPECT_EQ(button(2)->getStarNum(), 0);
    EXPECT_TRUE(button(3)->getIsLock());
    tapFrame("exit.png");
    finishFade();
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"2/20", "1/30", "1/40"}));

    // A new launch has to bring the progress back from storage, so the same texts, stars and locks
    // are checked again.
    relaunch();
    m_harness.tap({240, 400});
    finishFade();
    EXPECT_EQ(cardTexts(), (std::vector<std::string>{"2/20", "1/30", "1/40"}));
    m_harness.tap(kCards[0]);
    finishFade();
    EXPECT_EQ(button(1)->getStarNum(), 3);
    EXPECT_FALSE(button(2)->getIsLock());
    EXPECT_TRUE(button(3)->getIsLock());
    const RecordMap stored = FileData::getIns()->readDataByMode(MODE_EASY);
    // The key joins the level and a field number, here level 1 and field 3. The comparison accepts
    // more than the score asked for, but not less.
    EXPECT_GE(stored.at("1_3"), target * 13 / 10);
    EXPECT_EQ(stored.at("2_2"), 0);
}

}  // namespace
