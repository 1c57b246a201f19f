/*
 * Plays whole levels with the bots through playLevel() and compares the returned row with other
 * witnesses of the same play: the scoring rules, the labels and dialog on screen, and the stored
 * record. The fixture prepares the sprite frames and startup settings before a play and drops the
 * shared singletons afterwards, so that each test starts afresh. A second test relates the tallies
 * of the two bot policies to each other's counting rules.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "desktop/balance/LevelRun.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/GameNavigation.h"
#include "game/play/GameScene.h"
#include "game/play/LevelResult.h"
#include "game/play/SuccessDialog.h"
#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "tests/harness/Harness.h"

namespace {

/// A launched game in a fresh data folder, as the start screen leaves it, without a window.
class LevelPlayTest : public ::testing::Test {
protected:
    LevelPlayTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        loadStartupSettings();
    }
    // The director is reset first, before the game data and caches that its scene may use are
    // dropped. The members are destroyed only after this body, the navigation before the harness.
    ~LevelPlayTest() override {
        engine::Director::getInstance()->reset();
        GameData::delIns();
        FileData::delIns();
        GameConfig::delIns();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::releaseWallClock();
    }

    /// Plays `planned` as a balance worker does; returns its row, if the level showed a result.
    std::optional<PlayRow> play(const PlannedPlay& planned) {
        return playLevel(planned, m_navigation);
    }

    // Declared first, so the harness exists before the navigation and before the constructor body
    // uses the engine.
    harness::Harness m_harness;
    GameNavigation m_navigation;
};

// A missing node or one of another type gives a text that equals no number, so the comparison
// fails readably instead of following a null pointer.
std::string labelText(engine::Node* node) {
    auto* label = dynamic_cast<engine::LabelAtlas*>(node);
    return label ? label->getString() : "(no label)";
}

// The plays of the table end in a fail and in one, two and three stars, so that every
// outcome is checked against the rules.
TEST_F(LevelPlayTest, EachPlayAgreesWithTheRulesTheScreenAndTheRecordFile) {
    // The seed is part of what decides an outcome. After a change to the rules or the bots a row
    // may end differently, and the check of starsSeen then tells whether the table still covers
    // all four outcomes.
    const PlannedPlay plays[] = {
        {1, 4, "greedy", 10400005}, {1, 8, "greedy", 10800016}, {1, 7, "greedy", 10700006},
        {1, 1, "greedy", 10100000}, {2, 3, "player", 20300001},
    };
    std::set<int> starsSeen;
    for (const PlannedPlay& planned : plays) {
        SCOPED_TRACE("mode " + std::to_string(planned.mode) + " level " +
                     std::to_string(planned.level) + " " + planned.policy + " seed " +
                     std::to_string(planned.seed));
        std::optional<PlayRow> row = play(planned);
        ASSERT_TRUE(row) << "the level showed its result";
        EXPECT_EQ(row->passed, isPassed(row->score, row->target));
        EXPECT_EQ(row->stars, row->passed ? starsForScore(row->score, row->target) : 0);
        starsSeen.insert(row->stars);

        // The level's scene is still in place after play() returns, so its labels can be compared
        // with the row.
        GameScene* scene = GameScene::m_GameScene;
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(labelText(scene->getChildByTag(GameScene::kTagScore)),
                  std::to_string(row->score));
        EXPECT_EQ(labelText(scene->getChildByTag(GameScene::kTagTarget)),
                  std::to_string(row->target));
        if (auto* dialog = m_harness.findFirst<SuccessDialog>()) {
            EXPECT_TRUE(row->passed);
            // The dialog's first number is the score, the second the best score.
            std::vector<engine::LabelAtlas*> numbers =
                m_harness.findAll<engine::LabelAtlas>(dialog);
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers.front()->getString(), std::to_string(row->score));
        } else {
            EXPECT_FALSE(row->passed) << "a pass shows the success dialog";
        }

        // The record is checked after a failed play too: it must hold that play's score, with 0
        // stars.
        RecordMap records = FileData::getIns()->readDataByMode(static_cast<ModeType>(planned.mode));
        EXPECT_EQ(recordEntry(records, planned.level, RecordField::LastScore), row->score);
        EXPECT_EQ(recordEntry(records, planned.level, RecordField::Stars), row->stars);
    }
    EXPECT_EQ(starsSeen, (std::set<int>{0, 1, 2, 3}))
        << "the table should hold a fail and passes with one, two and three stars";
}

TEST_F(LevelPlayTest, TheBotsTapsPopsAndCombosAreCounted) {
    std::optional<PlayRow> greedy = play({1, 1, "greedy", 10100000});
    ASSERT_TRUE(greedy);
    // Without this, a bot that never tapped would pass the next check with 0 equal to 0.
    EXPECT_GT(greedy->tally.groupsPopped, 0);
    EXPECT_EQ(greedy->tally.taps, greedy->tally.groupsPopped) << "every greedy tap pops";

    std::optional<PlayRow> player = play({1, 1, "player", 10100000});
    ASSERT_TRUE(player);
    // With 30 groups popped, for example, the row must show 32 taps and a combo peak of 31:
    // neither prop tap counts as a popped group, but the colour prop's pop still raises the combo
    // by one.
    EXPECT_EQ(player->tally.taps, player->tally.groupsPopped + 2) << "and two props";
    EXPECT_EQ(player->tally.comboPeak, player->tally.groupsPopped + 1)
        << "no tap is refused, so the combo counts every pop, the colour prop's too";
}

}  // namespace
