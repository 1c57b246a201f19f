/*
 * Sets up the process-wide caches and game data for each board test and clears them afterwards, so
 * no test inherits another's state. In between, showBoard() runs a scene whose scheduled step
 * feeds the level's changes to the board, and tapCell() sends touches back through the harness.
 */
#include "tests/board/BoardFixture.h"

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/PopNodeLayer.h"
#include "game/state/GameData.h"
#include "tests/harness/BoardDrawing.h"

BoardFixture::BoardFixture() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
    GameData::getIns()->setNeedSound(true);
}

BoardFixture::~BoardFixture() {
    engine::Director::getInstance()->reset();
    GameData::delIns();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

PopNodeLayer* BoardFixture::showBoard(const std::vector<std::string>& rowsTopFirst, int colours) {
    LevelSetup setup;
    setup.colours = colours;
    setup.seed = 1767225600;
    setup.soundOn = true;
    m_level = LevelModel(setup, harness::boardOf(rowsTopFirst));
    m_level.start();
    engine::Scene* scene = engine::Scene::create();
    PopNodeLayer* board = PopNodeLayer::create(m_level);
    board->setPosition(10, 90);
    scene->addChild(board, 0, 6);
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, board](float dt) { board->apply(m_level.step(dt)); }, scene, 0, "level");
    m_harness.run(scene);
    return board;
}

engine::Vec2 BoardFixture::onScreen(const engine::Vec2& local) {
    // The offset must match the position showBoard() gives the board, or taps land on the wrong
    // cells.
    return local + engine::Vec2(10, 90);
}

void BoardFixture::tapCell(int row, int col) {
    // Cells are 68 units square: cell (2, 1) has its centre at (102, 170) on the board, (112, 260)
    // on screen.
    m_harness.tap(onScreen({68.0f * col + 34, 68.0f * row + 34}));
}
