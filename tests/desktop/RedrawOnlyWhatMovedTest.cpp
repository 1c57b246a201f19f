#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "desktop/LevelPlay.h"
#include "desktop/bots/Bot.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/GameNavigation.h"
#include "game/play/FailDialog.h"
#include "game/play/GameScene.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/FileData.h"
#include "game/state/GameData.h"
#include "tests/harness/Harness.h"

namespace {

using engine::SdlRenderer;

/// Every frame drawn by two renderers alike: one that draws a frame again only where it
/// differs from the last, one that always draws it whole.
class BothWays : public engine::Renderer {
public:
    BothWays()
        : m_partly(SdlRenderer::createOffscreen(engine::Size(480, 800))),
          m_whole(SdlRenderer::createOffscreen(engine::Size(480, 800))) {
        m_whole->redrawOnlyWhatMoved(false);
    }
    void beginFrame() override {
        m_partly->beginFrame();
        m_whole->beginFrame();
    }
    void drawTexture(const engine::Texture2D& texture, const engine::Rect& source,
                     const engine::Quad& quad, const engine::Color4B& tint) override {
        m_partly->drawTexture(texture, source, quad, tint);
        m_whole->drawTexture(texture, source, quad, tint);
    }
    void drawSolid(const engine::Quad& quad, const engine::Color4B& color) override {
        m_partly->drawSolid(quad, color);
        m_whole->drawSolid(quad, color);
    }
    void endFrame() override {
        m_partly->endFrame();
        m_whole->endFrame();
        ++m_frames;
        if (!m_firstDiffering && m_partly->framePixels() != m_whole->framePixels()) {
            m_firstDiffering = m_frames;
        }
    }

    /// The first frame whose two pictures differ, counted from 1.
    std::optional<int> firstDiffering() const { return m_firstDiffering; }
    int frames() const { return m_frames; }

private:
    std::unique_ptr<SdlRenderer> m_partly;
    std::unique_ptr<SdlRenderer> m_whole;
    int m_frames = 0;
    std::optional<int> m_firstDiffering;
};

TEST(RedrawOnlyWhatMovedTest, APlayedLevelItsBurstsAndTheDialogsLookAsDrawnWhole) {
    engine::SdlTextureLoader loader;
    engine::TextureLoader::setInstance(&loader);
    {
        harness::Harness h;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        BothWays renderers;
        engine::Director::getInstance()->setRenderer(&renderers);
        engine::fixWallClock(1767225600);
        GameNavigation navigation;
        startLevelPlay(navigation, 1, 1);
        h.step();
        GameScene* scene = GameScene::m_GameScene;
        ASSERT_NE(scene, nullptr);
        Bot bot;
        bool propUsed = false;
        for (long frame = 0; scene->getGameState() == STATE_PLAYING; ++frame) {
            if (frame == 400) {  // the pause dialog pops in over the board and goes again
                scene->PauseCallBack(nullptr);
                h.step(60);
                h.findFirst<PauseDialog>()->ResumeGameCallBack(nullptr);
            }
            if (frame == 600) {  // one long frame to the level's last second, the bot ahead
                engine::Director::getInstance()->stepFrame(scene->getLevel().secondsLeft() - 1.0f);
            }
            if (!propUsed && scene->getLevel().secondsLeft() < 0.5f) {  // bursts as the level ends
                scene->ColorPropCallBack(nullptr);
                propUsed = true;
            }
            if (std::optional<engine::Vec2> tap = bot.nextTap(scene, h.scene(), frame)) {
                h.tap(*tap);
            }
            h.step();
        }
        h.step(120);  // the result dialog pops in over the bursts
        EXPECT_NE(h.findFirst<SuccessDialog>(), nullptr) << "the bot passes the first level";

        startLevelPlay(navigation, 1, 1);  // played again, nobody tapping, to the fail dialog
        h.step(70);                        // past the fade in
        // One long frame takes the clock to its last half second.
        engine::Director::getInstance()->stepFrame(
            GameScene::m_GameScene->getLevel().secondsLeft() - 0.5f);
        h.step(150);
        EXPECT_NE(h.findFirst<FailDialog>(), nullptr) << "an untouched board fails its target";
        EXPECT_GT(renderers.frames(), 900);
        EXPECT_FALSE(renderers.firstDiffering())
            << "frame " << renderers.firstDiffering().value_or(0) << " differs";
        engine::Director::getInstance()->setRenderer(nullptr);
    }
    engine::releaseWallClock();
    GameData::delIns();
    FileData::delIns();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::TextureLoader::setInstance(nullptr);
}

}  // namespace
