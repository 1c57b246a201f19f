/*
 * Ties the engine's lifecycle calls to the game's own state. Construction names the storage folder
 * and its files; launching attaches a view to the director and runs the logo scene with this
 * object's navigation. Going to the background stops the frame loop and the music, and returning
 * starts both again. Destruction deletes the three state singletons.
 */
#include "game/app/GameApplication.h"

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/LogoScene.h"
#include "game/play/GameScene.h"
#include "game/state/FileData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"

using engine::Director;

GameApplication::GameApplication() {
    nameStorage();
}

GameApplication::~GameApplication() {
    GameData::delIns();
    FileData::delIns();
    GameConfig::delIns();
}

void GameApplication::nameStorage() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setApplicationName("poprush", "POPRUSH_DATA_DIR");
    // The store list is the record files from FileData plus the engine's settings file, so a new
    // kind of store has to be added here too.
    std::vector<std::string> stores = FileData::fileNames();
    stores.push_back(engine::UserDefault::kFileName);
    files->setStoreFiles(stores);
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::View::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    engine::View* view = director->getView();
    if (!view) {
        // On the phone the view exists already; the desktop gets a window of its own.
        view = engine::View::createWithRect("My Game", engine::Rect(0, 0, 360, 600), 1.0f);
        director->setView(view);
    }
    // EXACT_FIT scales each axis on its own. The 360 x 600 desktop window shows 480 x 800 at 0.75
    // both ways; a view of another shape stretches the picture.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::EXACT_FIT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(LogoScene::createScene(m_navigation));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // A player who comes back finds the level paused, not a clock already running.
    GameScene::pauseLiveScene();
    Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    // Only the loop and the music restart here; nothing in this call resumes a paused level.
    Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
