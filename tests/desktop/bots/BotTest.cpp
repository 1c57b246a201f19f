/*
 * Checks the bot that turns a scene into tap points. Without a board it taps at a steady rate;
 * with one it finds the `PopNodeLayer`, picks a group and returns a point in scene coordinates.
 * The second test builds a real level, maps the point back to a cell and then sends the tap, to
 * see that the bot holds back while the board is busy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/bots/Bot.h"
#include "desktop/bots/BotRules.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/BoardRules.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/ModeType.h"
#include "tests/harness/Harness.h"

namespace {

TEST(BotTest, WithoutABoardTapsTheCentreOnceASecond) {
    Bot bot;
    std::vector<long> taps;
    for (long frame = 0; frame < 200; ++frame) {
        if (bot.nextTap(nullptr, frame)) {
            taps.push_back(frame);
        }
    }
    // Frame 0 gives no tap; the first comes after a full 60 frames.
    EXPECT_EQ(taps, (std::vector<long>{60, 120, 180}));
}

/// The size of the group that holds `cell`.
size_t groupSize(BoardCells board, CellPos cell) {
    // The starting cell is listed and marked before the search, so it is counted once. `board` is
    // a copy, so the marks do not reach the caller's cells.
    std::vector<CellPos> group{cell};
    board.at(cell).marked = true;
    searchGroup(board, cell, board.at(cell).colour, group);
    return group.size();
}

TEST(BotTest, TapsTheLargestGroupOfTheBoardShownWhileTapsAreAccepted) {
    engine::SdlTextureLoader loader;
    // The loader has to be in place before the sprite sheet is loaded. The inner block ends the
    // harness and its scene before the loader is taken away again.
    engine::TextureLoader::setInstance(&loader);
    {
        harness::Harness h;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        GameData::getIns()->setCurrentMode(MODE_EASY);
        GameData::getIns()->setCurrentLevel(1);
        GameConfig::getIns()->initGameData(MODE_EASY, 1);
        engine::Scene* scene = engine::Scene::create();
        PopNodeLayer* board = PopNodeLayer::create();
        ASSERT_NE(board, nullptr);
        // The offset makes scene and board coordinates differ, so a tap point left in board space
        // would miss its cell.
        board->setPosition(10, 90);
        scene->addChild(board);
        h.run(scene);
        ASSERT_EQ(Bot::findBoard(h.scene()), board);

        BoardCells cells = board->getCells();
        std::optional<CellPos> best = largestGroup(cells);
        ASSERT_TRUE(best) << "level 1 boards have three colours, so a group of three";
        Bot bot;
        std::optional<engine::Vec2> tap = bot.nextTap(h.scene(), 1);
        ASSERT_TRUE(tap);
        std::optional<CellPos> tapped =
            cellAtPoint(board->convertToNodeSpace(*tap), cells.rows, cells.cols);
        ASSERT_TRUE(tapped);
        // Sizes are compared instead of cells, so another cell of the group, or another group just
        // as large, also passes.
        EXPECT_EQ(groupSize(cells, *tapped), groupSize(cells, *best));

        h.tap(*tap);
        EXPECT_FALSE(board->getCanClick()) << "the tap popped a group";
        EXPECT_FALSE(bot.nextTap(h.scene(), 2)) << "no taps while the board rests";
    }
    engine::TextureLoader::setInstance(nullptr);
    // Mode, level and configuration live in these single instances and would carry over into later
    // tests.
    GameData::delIns();
    GameConfig::delIns();
}

}  // namespace
