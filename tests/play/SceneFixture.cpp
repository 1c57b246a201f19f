/*
 * Implements the steps the play tests share: starting a level, finishing it, waiting for fades and
 * tapping nodes or pictures. The session lives in singletons, so the fixture drops them between
 * tests, and playLevel writes mode and level into GameData before it builds the scene. Time moves
 * only through the harness or director calls made here.
 */
#include "tests/play/SceneFixture.h"

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/LogoScene.h"
#include "game/play/GameScene.h"
#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"

SceneFixture::SceneFixture() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
}

// Scenes go first: nothing they do on the way out may bring a singleton back.
SceneFixture::~SceneFixture() {
    engine::Director::getInstance()->reset();
    dropSession();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

void SceneFixture::dropSession() {
    GameData::delIns();
    FileData::delIns();
    GameConfig::delIns();
}

GameScene* SceneFixture::playLevel(int mode, int level) {
    GameData::getIns()->setCurrentMode(mode);
    GameData::getIns()->setCurrentLevel(level);
    // The scene is given only the navigation, so the mode and level must be in GameData by now.
    m_harness.run(GameScene::createScene(m_navigation));
    return shown<GameScene>();
}

void SceneFixture::finishFade() {
    for (int frame = 0; frame < 600; ++frame) {
        // Steps before looking, so at least one frame runs even when no fade is on.
        m_harness.step();
        if (!dynamic_cast<engine::TransitionFade*>(m_harness.scene())) {
            return;
        }
    }
    ADD_FAILURE() << "the fade did not end within 10 s";
}

void SceneFixture::finishLevelWith(int score) {
    GameScene* game = GameScene::m_GameScene;
    ASSERT_NE(game, nullptr);
    const LevelModel& level = game->getLevel();
    // A press during the board's rest simply costs another round; the loop also stops when the
    // clock runs out.
    while (level.score() < score && level.isRunning()) {
        m_harness.tap(game->propPoint(Prop::Colour));
        m_harness.advance(0.5f);
    }
    ASSERT_GE(level.score(), score) << "the clock ran out first";
    // Leaves half a frame: from 10 s the long frame takes about 9.992 s, and the next ordinary
    // frame ends the level. If less is left already, the result is not positive and the frame is
    // skipped.
    const float longFrame = level.secondsLeft() - 0.5f / 60;
    if (longFrame > 0) {
        engine::Director::getInstance()->stepFrame(longFrame);
    }
    // Stops on the frame that judges the level, so the caller sees the dialog at the start of its
    // pop-in.
    for (int frame = 0; frame < 60 && level.state() != PlayState::Judged; ++frame) {
        m_harness.step();
    }
    ASSERT_EQ(level.state(), PlayState::Judged);
}

void SceneFixture::tapNode(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    m_harness.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

engine::Vec2 SceneFixture::centreOfFrame(const std::string& frame) {
    for (engine::Sprite* sprite : m_harness.findSpritesWithFrame(frame)) {
        if (sprite->isVisible()) {
            const engine::Size& size = sprite->getContentSize();
            return sprite->convertToWorldSpace({size.width / 2, size.height / 2});
        }
    }
    ADD_FAILURE() << "no sprite shows " << frame;
    // A point off the screen, so the tap made with it after the recorded failure hits nothing.
    return {-100, -100};
}

void SceneFixture::tapFrame(const std::string& frame) {
    m_harness.tap(centreOfFrame(frame));
}

// The scene shown is replaced, not dropped, so the harness keeps its view.
void SceneFixture::relaunch() {
    dropSession();
    // The next use of the settings reads them from the file again, so only flushed values survive.
    engine::UserDefault::destroyInstance();
    m_harness.run(LogoScene::createScene(m_navigation));
}
