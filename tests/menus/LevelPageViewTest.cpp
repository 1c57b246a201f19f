/*
 * Drives the level choice's paged strip inside a running LevelChoiceScene and checks which levels
 * are open, which page the strip rests on and which touches start a level. Cases that need
 * progress put it into FileData's files or GameData's session first, because the scene that
 * showLevels() builds takes its mode and records from there. Touches then go in through m_harness,
 * and the view's strip position, page number and level data tell the result. A started level
 * replaces the running scene with a fade, so checks on the buttons and the strip come before
 * startedALevel().
 */
#include "game/menus/LevelPageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/menus/LevelButton.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "tests/harness/LogCapture.h"
#include "tests/play/SceneFixture.h"

namespace {

class LevelPageViewTest : public SceneFixture {
protected:
    GameData* data() { return GameData::getIns(); }
    // The mode has to be set before the scene is created, since the number of levels and pages
    // follows from it. Clearing the sounds leaves only those that the test's own touches cause.
    // Each call runs a new scene, so work with the view of the latest call.
    LevelPageView* showLevels(int mode) {
        data()->setCurrentMode(mode);
        m_harness.run(LevelChoiceScene::createScene(m_navigation));
        m_harness.clearSounds();
        return shown<LevelPageView>();
    }
    // Looks the button up by level number on all pages, and records a failure naming the level
    // before it returns null.
    LevelButton* button(int level) {
        for (LevelButton* b : m_harness.findAll<LevelButton>()) {
            if (b->getLevelId() == level) {
                return b;
            }
        }
        ADD_FAILURE() << "no button for level " << level;
        return nullptr;
    }
    // Half of each side is the middle in the node's own coordinates: a 100 x 80 node gives (50,
    // 40), which is then converted to the world point that a touch needs.
    engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Drags from `from` in `steps` moves of `step` each, then lets go where it is.
    void drag(engine::Vec2 from, engine::Vec2 step, int steps) {
        m_harness.touchDown(from);
        for (int i = 0; i < steps; ++i) {
            from = from + step;
            m_harness.touchMove(from);
        }
        m_harness.touchUp(from);
    }
    // Steps one frame so that a requested scene change takes effect. The running scene is then the
    // fade, and the game is found as the first child of the scene fading in; without a fade the
    // answer is false.
    bool startedALevel() {
        m_harness.step();
        auto* fade = dynamic_cast<engine::TransitionFade*>(m_harness.scene());
        return fade && dynamic_cast<GameScene*>(fade->getInScene()->getChildren().front());
    }
    // Index 0 stands for level 1, and any lock value other than 0 counts as locked.
    std::vector<bool> locks(LevelPageView* view) {
        std::vector<bool> locked;
        for (const auto& level : view->getLevelData()) {
            locked.push_back(level.lock != 0);
        }
        return locked;
    }
};

TEST_F(LevelPageViewTest, AFreshModeOpensLevelOneOnPagesOfSixteen) {
    const struct {
        int mode;
        std::vector<size_t> perPage;
    } cases[] = {{1, {16, 4}}, {2, {16, 14}}, {3, {16, 16, 8}}};
    for (const auto& c : cases) {
        LevelPageView* view = showLevels(c.mode);
        ASSERT_NE(view, nullptr);
        std::vector<size_t> perPage;
        // Counts the buttons beneath each page background, so the numbers show both the page size
        // and the total: mode 3 gives 16 + 16 + 8 = 40 levels.
        for (engine::Sprite* page : m_harness.findSpritesWithFrame("level_pageView_bg.png")) {
            perPage.push_back(m_harness.findAll<LevelButton>(page).size());
        }
        EXPECT_EQ(perPage, c.perPage) << "mode " << c.mode;
        EXPECT_EQ(view->getPageCount(), static_cast<int>(c.perPage.size()));
        std::vector<bool> expected(view->getLevelData().size(), true);
        expected[0] = false;
        EXPECT_EQ(locks(view), expected) << "mode " << c.mode;
        // One dot marks the current page and the others are plain, so three pages show one
        // selected dot and two plain ones.
        EXPECT_EQ(m_harness.findSpritesWithFrame("level_dot_s.png").size(), 1u);
        EXPECT_EQ(m_harness.findSpritesWithFrame("level_dot_bg.png").size(), c.perPage.size() - 1);
        // The first run of a mode caches level 1 in the session but writes no file.
        EXPECT_EQ(data()->getValueMap().size(), 4u);
        EXPECT_TRUE(FileData::getIns()->readDataByMode(static_cast<ModeType>(c.mode)).empty());
    }
}

TEST_F(LevelPageViewTest, LevelsAreOpenUpToTheFirstOneWithoutARecord) {
    RecordMap records;
    addOpenRecord(records, 1);
    addOpenRecord(records, 2);
    addOpenRecord(records, 4);  // level 3 has none, so 4 stays locked
    records[recordKey(2, RecordField::Stars)] = 3;
    FileData::getIns()->saveDateByMode(MODE_NORMAL, records);
    LevelPageView* view = showLevels(2);
    // Mode 2 has 30 levels, and only indices 0 and 1 are open. The record of level 4 does not help
    // it, because level 3 before it has none.
    std::vector<bool> expected(30, true);
    expected[0] = expected[1] = false;
    EXPECT_EQ(locks(view), expected);
    EXPECT_EQ(view->getLevelData()[1].stars, 3);
    // The whole file ends up in the session, including the record of the level that stays locked.
    EXPECT_EQ(data()->getValueMap(), records);
}

TEST_F(LevelPageViewTest, CachedRecordsAreUsedAndTheFileIsNotReadAgain) {
    RecordMap onDisk;
    addOpenRecord(onDisk, 1);
    FileData::getIns()->saveDateByMode(MODE_EASY, onDisk);
    RecordMap cached = onDisk;
    addOpenRecord(cached, 2);
    addOpenRecord(cached, 3);
    data()->setValueMap(cached);
    LevelPageView* view = showLevels(1);
    // Index 2 is level 3, which has a record only in the session; had the file been read again, it
    // would be locked.
    EXPECT_EQ(locks(view)[2], false);
    EXPECT_EQ(data()->getValueMap(), cached);
}

TEST_F(LevelPageViewTest, TheStripFollowsADragAndSettlesOnTheNearestPage) {
    // Pages are 480 wide, so the strip turns at half a page: 239 falls back to page 1 and 240 goes
    // on to page 2. From there the next limit is 480 + 240 = 720.
    const struct {
        float pull;  // how far the strip is dragged to the left
        int page;
    } cases[] = {{239, 1}, {240, 2}, {719, 2}, {720, 3}};
    for (const auto& c : cases) {
        LevelPageView* view = showLevels(3);
        // The pull is made of moves of 10 and one last move for the rest: 239 becomes 23 moves and
        // then 9, while 240 becomes 24 moves and then 0.
        const int steps = static_cast<int>(c.pull / 10);
        m_harness.touchDown({400, 450});
        engine::Vec2 at(400, 450);
        for (int i = 0; i < steps; ++i) {
            at = at + engine::Vec2(-10, 0);
            m_harness.touchMove(at);
        }
        at = at + engine::Vec2(-(c.pull - 10 * steps), 0);
        m_harness.touchMove(at);
        EXPECT_FLOAT_EQ(view->getStrip()->getPositionX(), -c.pull);
        EXPECT_EQ(view->getStrip()->getPositionY(), 150.0f);
        m_harness.touchUp(at);
        // The strip needs time to slide to its page after the release, so its page and position
        // are read only after this.
        m_harness.advance(0.25f);
        EXPECT_EQ(view->getCurrentPage(), c.page) << c.pull;
        // Page 1 rests at 0, page 2 at -480 and page 3 at -960.
        EXPECT_EQ(view->getStrip()->getPositionX(), -(c.page - 1) * 480.0f) << c.pull;
        EXPECT_FALSE(startedALevel()) << c.pull;
    }
}

TEST_F(LevelPageViewTest, AFlingOfATwoPageModeRestsOnItsLastPage) {
    LevelPageView* view = showLevels(2);
    // Forty moves of 60 add up to 2400, far past the last page at -480. The strip overshoots that
    // page a little, stops following, and slides back once it is let go.
    drag({470, 450}, {-60, 0}, 40);
    EXPECT_LT(view->getStrip()->getPositionX(), -580.0f);
    EXPECT_GT(view->getStrip()->getPositionX(), -700.0f);  // it stopped following
    m_harness.advance(0.25f);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(view->getStrip()->getPositionX(), -480.0f);
    drag({10, 450}, {60, 0}, 40);
    m_harness.advance(0.25f);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(view->getStrip()->getPositionX(), 0.0f);
}

// What rules out a start is a single move of more than 10 along either axis, not the total
// distance: six moves of (-10, 10) end 60 away on both axes and still start the level.
TEST_F(LevelPageViewTest, OnlyATouchWithoutALargeStepStartsALevel) {
    const struct {
        const char* name;
        engine::Vec2 step;
        int steps;
        bool endsFarAway;
        bool starts;
    } cases[] = {
        {"a tap", {0, 0}, 0, false, true},
        {"a slow drag", {-10, 10}, 6, false, true},
        {"one step of 11", {-11, 0}, 1, false, false},
        {"one step of 11 upwards", {0, 11}, 1, false, false},
        {"a tap that ends far away", {0, 0}, 0, true, true},
    };
    for (const auto& c : cases) {
        showLevels(1);
        const engine::Vec2 from = centreOf(button(1));
        m_harness.touchDown(from);
        engine::Vec2 at = from;
        for (int i = 0; i < c.steps; ++i) {
            at = at + c.step;
            m_harness.touchMove(at);
        }
        // No move is sent before this distant release, so the level where the touch began still
        // starts.
        if (c.endsFarAway) {
            at = {400, 700};
        }
        m_harness.touchUp(at);
        EXPECT_EQ(button(1)->getIcon()->getScale(), 1.0f) << c.name;
        EXPECT_FALSE(button(1)->getIsSelect()) << c.name;
        EXPECT_EQ(startedALevel(), c.starts) << c.name;
    }
}

TEST_F(LevelPageViewTest, ALevelPressedShrinksUntilLetGo) {
    showLevels(1);
    m_harness.touchDown(centreOf(button(1)));
    EXPECT_EQ(button(1)->getIcon()->getScale(), 0.9f);
    EXPECT_TRUE(button(1)->getIsSelect());
    m_harness.touchUp(centreOf(button(1)));
    EXPECT_EQ(button(1)->getIcon()->getScale(), 1.0f);
}

TEST_F(LevelPageViewTest, TappingALevelPlaysItsSoundBySettingAndLockedOnesAlways) {
    for (bool sound : {true, false}) {
        data()->setNeedSound(sound);
        showLevels(1);
        // Created after the scene is up, so that the count covers only the tap on the locked
        // level.
        harness::LogCapture log;
        m_harness.tap(centreOf(button(2)));
        EXPECT_EQ(m_harness.soundFiles(), std::vector<std::string>{"music/find_error.ogg"});
        EXPECT_EQ(log.countContaining("Level Is Lock!"), 1);
        EXPECT_FALSE(startedALevel());
        // Drops the error sound, so that the next comparison sees only what tapping the open level
        // plays.
        m_harness.clearSounds();
        m_harness.tap(centreOf(button(1)));
        EXPECT_EQ(m_harness.soundFiles(), sound
                                              ? std::vector<std::string>{"music/selection_menu.ogg"}
                                              : std::vector<std::string>{});
        EXPECT_TRUE(startedALevel());
        EXPECT_EQ(data()->getCurrentLevel(), 1);
    }
}

}  // namespace
