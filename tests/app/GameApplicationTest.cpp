/*
 * Checks how GameApplication launches, pauses and shuts down, as seen through the engine's
 * Director and the game's own singletons. Each test builds its Harness before the application, so
 * the application is destroyed first. The launch tests differ in whether the Director already has
 * a view when the application starts.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApplication.h"
#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "tests/harness/Harness.h"

using engine::Director;

namespace {

TEST(GameApplicationTest, LaunchWithoutAViewCreatesTheDesktopWindowView) {
    harness::Harness h;
    // The harness provides a view, which the next test relies on; taking it away makes the launch
    // create its own.
    Director::getInstance()->setView(nullptr);
    GameApplication app;
    app.initGLContextAttrs();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::View* view = Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "My Game");
    // The window is the design size times 0.75 (480 to 360, 800 to 600), so it keeps the 3:5
    // shape.
    EXPECT_EQ(view->getFrameSize(), engine::Size(360, 600));
    EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(480, 800));
    EXPECT_FALSE(Director::getInstance()->isDisplayStats());
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    engine::GLContextAttrs attrs = engine::View::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    h.step();
    EXPECT_NE(h.scene(), nullptr);
}

TEST(GameApplicationTest, LaunchKeepsAViewThatExistsAlready) {
    harness::Harness h(1080, 2340);
    engine::View* phone = Director::getInstance()->getView();
    GameApplication app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(Director::getInstance()->getView(), phone);
    EXPECT_EQ(phone->getFrameSize(), engine::Size(1080, 2340));
    EXPECT_EQ(phone->getDesignResolutionSize(), engine::Size(480, 800));
}

TEST(GameApplicationTest, BackgroundStopsTheFrameLoopAndPausesMusicUntilForeground) {
    harness::Harness h;
    GameApplication app;
    app.applicationDidFinishLaunching();
    h.step();
    unsigned long frames = Director::getInstance()->getTotalFrames();
    app.applicationDidEnterBackground();
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPaused());
    // Ten steps in the background must add no frame. The ten after the return add exactly 10, so
    // the missed ones are not made up for.
    h.step(10);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPaused());
    h.step(10);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 10);
}

TEST(GameApplicationTest, DestructionDeletesTheSingletonsAndASecondDeleteIsHarmless) {
    harness::Harness h;
    GameData* data = GameData::getIns();
    // A score other than 0 marks this instance, so the 0 read at the end shows that a new one was
    // made.
    data->setCurrentScore(77);
    {
        GameApplication app;
        // GameConfig and FileData were never created: deleting them does nothing.
    }
    EXPECT_EQ(GameData::m_gameData, nullptr);
    EXPECT_EQ(FileData::m_fileData, nullptr);
    EXPECT_EQ(GameConfig::m_gameCfg, nullptr);
    // The instance is already gone here. The getIns() that follows creates another, which the last
    // delIns() removes again.
    GameData::delIns();
    EXPECT_EQ(GameData::getIns()->getCurrentScore(), 0);
    GameData::delIns();
}

}  // namespace
