/*
 * Prepares the singletons a board works from, shows a board in a scene and turns cells into taps
 * on the screen. The constructor loads the sprite sheet and starts level 1 of mode 1; a test that
 * wants another level calls startLevel() before showBoard(). The destructor deletes the
 * singletons, so each test starts afresh.
 */
#include "tests/board/BoardFixture.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/PopNode.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"

BoardFixture::BoardFixture() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
    GameData::getIns()->setNeedSound(true);
    startLevel(1, 1);
}

BoardFixture::~BoardFixture() {
    GameData::delIns();
    GameConfig::delIns();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

void BoardFixture::startLevel(int mode, int level) {
    GameData::getIns()->setCurrentMode(mode);
    GameData::getIns()->setCurrentLevel(level);
    GameConfig::getIns()->initGameData(mode, level);
}

PopNodeLayer* BoardFixture::showBoard() {
    engine::Scene* scene = engine::Scene::create();
    PopNodeLayer* board = PopNodeLayer::create();
    board->setPosition(10, 90);
    scene->addChild(board, 0, 6);
    m_harness.run(scene);
    return board;
}

void BoardFixture::paint(PopNodeLayer* board, const std::vector<std::string>& rowsTopFirst) {
    const int rows = static_cast<int>(rowsTopFirst.size());
    for (int r = 0; r < rows; ++r) {
        const std::string& line = rowsTopFirst[rows - 1 - r];
        for (int c = 0; c < static_cast<int>(line.size()); ++c) {
            board->getNode(r, c)->reBorn(line[c] - '0');
        }
    }
}

engine::Vec2 BoardFixture::onScreen(const engine::Vec2& local) {
    // This must stay the same offset that showBoard() gives the board, or taps land on the wrong
    // cells.
    return local + engine::Vec2(10, 90);
}

void BoardFixture::tapCell(int row, int col) {
    // 34 is half a cell: cell (1, 2) has its centre at (170, 102) on the board and (180, 192) on
    // the screen.
    m_harness.tap(onScreen({68.0f * col + 34, 68.0f * row + 34}));
}
