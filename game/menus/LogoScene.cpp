#include "game/menus/LogoScene.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/state/Settings.h"
#include "game/ui/Navigation.h"
#include "game/ui/Pictures.h"
#include "game/ui/SceneChange.h"

namespace {

// Every effect the game plays, loaded once at the start so none waits on a file later.
constexpr const char* kEffects[] = {
    "music/elminate.mp3",     "music/find_error.ogg",   "music/selection_menu.ogg",
    "music/easy_mode.mp3",    "music/normal_mode.mp3",  "music/hard_mode.mp3",
    "music/music_word_0.mp3", "music/music_word_1.mp3", "music/music_word_2.mp3",
};

// The picture of the sheet "img/all.plist", and the screen's background.
constexpr const char* kSheetPicture = "img/all.png";
constexpr const char* kBackground = "img/start.jpg";

}  // namespace

engine::Scene* LogoScene::createScene(Navigation& navigation) {
    return sceneHolding(create(navigation));
}

LogoScene* LogoScene::create(Navigation& navigation) {
    auto* layer = new LogoScene(navigation);
    return finishCreate(layer, layer->init());
}

bool LogoScene::init() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!Layer::init()) {
        return false;
    }
    loadStartupSettings();
    // The first screen's pictures decode on other threads while the effects load.
    engine::TextureCache::getInstance()->preload(kSheetPicture);
    engine::TextureCache::getInstance()->preload(kBackground);
    for (const char* effect : kEffects) {
        engine::AudioEngine::getInstance()->preloadEffect(effect);
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
    engine::Sprite* background = addBackground(this, kBackground);
    addPrompt(visible);
    leaveOnFirstTouch(background);
    return true;
}

// The prompt rests on the bottom edge and pulses between full and one and a half size.
void LogoScene::addPrompt(const engine::Size& visible) {
    engine::Sprite* prompt = engine::Sprite::createWithSpriteFrameName("start_butn.png");
    prompt->setPosition(visible.width / 2, prompt->getContentSize().height / 2);
    addChild(prompt, 0);
    prompt->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1.0f, 1.5f), engine::ScaleTo::create(1.0f, 1.0f)})));
}

// The background covers the screen, so a touch anywhere begins on it.
void LogoScene::leaveOnFirstTouch(engine::Node* background) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        m_navigation->toModeChoice();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, background);
}
