/*
 * Checks how a bot turns its policy's moves into points on the screen. The bot reads the level and
 * the points through the screen interface and only returns where to tap, so the tests start and
 * tap the level themselves. Frame numbers serve as its clock, 60 to the second.
 */
#include "desktop/bots/Bot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/bots/BotRules.h"
#include "desktop/bots/Policies.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelModel.h"
#include "game/ui/LevelOnScreen.h"
#include "tests/harness/BoardDrawing.h"

namespace {

TEST(BotTest, WithoutALevelTapsTheCentreOnceASecond) {
    Bot bot;
    std::vector<long> taps;
    for (long frame = 0; frame < 200; ++frame) {
        if (bot.nextTap(nullptr, nullptr, frame)) {
            taps.push_back(frame);
        }
    }
    EXPECT_EQ(taps, (std::vector<long>{60, 120, 180}));
}

// A level on a screen of its own: cell (r, c) at (1000 + c, 2000 + r), prop p at
// (3000 + p, 0).
class ScreenOfItsOwn : public LevelOnScreen {
public:
    // The offsets keep columns, rows and props in separate number ranges, so a swapped axis or a
    // prop taken for a cell gives a visibly wrong point.
    explicit ScreenOfItsOwn(LevelModel level) : m_level(std::move(level)) {}
    const LevelModel& getLevel() const override { return m_level; }
    engine::Vec2 cellPoint(CellPos cell) const override {
        return {1000.0f + cell.col, 2000.0f + cell.row};
    }
    engine::Vec2 propPoint(Prop prop) const override {
        return {3000.0f + static_cast<int>(prop), 0};
    }
    LevelModel m_level;
};

TEST(BotTest, TapsWhereTheScreenPutsTheCellOfItsPolicysMoveWhileTheLevelTakesTaps) {
    LevelSetup setup;
    setup.colours = 3;
    // With the last string as row 0, colour 1 fills row 1 and cell (2, 0). The first cell of that
    // group is (1, 0), hence the point (1000 + 0, 2000 + 1).
    ScreenOfItsOwn screen(LevelModel(setup, harness::boardOf({"123", "111", "233"})));
    Bot bot;
    EXPECT_FALSE(bot.nextTap(&screen, nullptr, 1)) << "a level not started yet is not played";
    screen.m_level.start();
    std::optional<engine::Vec2> tap = bot.nextTap(&screen, nullptr, 2);
    ASSERT_TRUE(tap);
    EXPECT_EQ(*tap, engine::Vec2(1000, 2001)) << "the first cell met of the group of four";
    screen.m_level.tap({1, 0});
    EXPECT_FALSE(bot.nextTap(&screen, nullptr, 3)) << "no taps while the board rests";
}

// The player's policy presses the colour prop when no group is left.
TEST(BotTest, PressesAPropWhereTheScreenPutsItsButton) {
    LevelSetup setup;
    setup.colours = 2;
    ScreenOfItsOwn screen(LevelModel(setup, harness::boardOf({"12", "21"})));
    screen.m_level.start();
    Bot bot(makePolicy("player", 3));
    std::optional<engine::Vec2> tap;
    // The 119 frames last almost two seconds, longer than the 1.2 s the player's policy may wait
    // between moves.
    for (long frame = 1; frame < 120 && !tap; ++frame) {
        tap = bot.nextTap(&screen, nullptr, frame);
    }
    ASSERT_TRUE(tap);
    EXPECT_EQ(*tap, engine::Vec2(3000 + static_cast<int>(Prop::Colour), 0));
}

}  // namespace
