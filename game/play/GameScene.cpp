#include "game/play/GameScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/PopNodeLayer.h"
#include "game/play/FailDialog.h"
#include "game/play/LevelResult.h"
#include "game/play/PauseDialog.h"
#include "game/play/SuccessDialog.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/LevelProgress.h"
#include "game/state/ModeType.h"
#include "game/ui/ImageButton.h"
#include "game/ui/Navigation.h"
#include "game/ui/Pictures.h"
#include "game/ui/SceneChange.h"

namespace {

constexpr float kLevelSeconds = 30.0f;
// The score's digits stand as large as the target's above them (cells of 25 x 30).
constexpr float kScoreScale = 1.25f;

engine::LabelAtlas* addNumber(engine::Node* parent, int value, const char* font, int width,
                              int height, const engine::Vec2& position, int tag) {
    auto* label = engine::LabelAtlas::create(std::to_string(value), font, width, height, '0');
    label->setPosition(position);
    parent->addChild(label, 0, tag);
    return label;
}

}  // namespace

GameScene* GameScene::m_GameScene = nullptr;

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    return finishCreate(scene, scene->init());
}

engine::Scene* GameScene::createScene() {
    return sceneHolding(create());
}

// A restarted level registers its new scene before the old one goes.
GameScene::~GameScene() {
    if (m_GameScene == this) {
        m_GameScene = nullptr;
    }
}

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    m_GameScene = this;
    GameData* data = GameData::getIns();
    GameConfig::getIns()->initGameData(data->getCurrentMode(), data->getCurrentLevel());
    addBackground(this, "img/background.jpg", -1);
    addHud();
    data->setLimitTime(kLevelSeconds);
    data->setCurrentTime(data->getLimitTime());
    setState(STATE_PLAYING);
    scheduleUpdate();
    return true;
}

// In drawing order: the captions and numbers, the props, the board, then pause and clock.
void GameScene::addHud() {
    GameData* data = GameData::getIns();
    addPicture(this, "game_limit_txt.png", {70, 780});
    addPicture(this, "game_score_txt.png", {50, 740});
    addNumber(this, data->getCurrentLevel(), "fonts/number_font03.png", 55, 59, {340, 760},
              kTagLevel)
        ->setColor(engine::Color3B(255, 255, 0));
    engine::LabelAtlas* score =
        addNumber(this, 0, "fonts/number_font02.png", 20, 24, {100, 740}, kTagScore);
    score->setAnchorPoint({0, 0.5f});
    score->setScale(kScoreScale);
    addNumber(this, data->getLimitScore(), "fonts/number_font01.png", 25, 30, {130, 780},
              kTagTarget)
        ->setAnchorPoint({0, 0.5f});
    addPropButtons();
    if (PopNodeLayer* board = PopNodeLayer::create()) {
        board->setHudEntry(&GameScene::updateGUI);
        board->setPosition(10, 90);
        addChild(board, 0, kTagBoard);
    }
    addPauseButton();
    addClock();
}

void GameScene::addPropButtons() {
    engine::MenuItemImage* time =
        fileButton("img/icon_pic_time.png", [this](engine::Ref* s) { TimePropCallBack(s); });
    time->setTag(kTagTimeProp);
    engine::MenuItemImage* colour =
        fileButton("img/icon_pic_bang.png", [this](engine::Ref* s) { ColorPropCallBack(s); });
    colour->setTag(kTagColourProp);
    engine::Menu* props = engine::Menu::create(time, colour);
    props->alignItemsHorizontallyWithPadding(20);
    props->setPosition(240, 45);
    addChild(props, 0, kTagProps);
}

void GameScene::addPauseButton() {
    engine::MenuItemImage* pause =
        frameButton("pause.png", [this](engine::Ref* s) { PauseCallBack(s); });
    pause->setPosition(450, 770);
    engine::Menu* menu = engine::Menu::create(pause);
    menu->setPosition(0, 0);
    addChild(menu);
}

// The bar over its frame shows the time left; it shrinks towards its left edge.
void GameScene::addClock() {
    const engine::Vec2 position(240, 710);
    addPicture(this, "progress_bg.png", position);
    auto* bar = engine::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName("progress_bar.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(100);
    bar->setPosition(position);
    addChild(bar, 0, kTagClock);
}

PopNodeLayer* GameScene::board() const {
    return dynamic_cast<PopNodeLayer*>(getChildByTag(kTagBoard));
}

void GameScene::updateGUI(GameGUIEvent event, int value, int) {
    if (!m_GameScene) {
        return;
    }
    if (event == GUI_SCORE) {
        if (auto* score =
                dynamic_cast<engine::LabelAtlas*>(m_GameScene->getChildByTag(kTagScore))) {
            score->setString(std::to_string(value));
        }
    } else if (event == GUI_TIME) {
        if (auto* clock =
                dynamic_cast<engine::ProgressTimer*>(m_GameScene->getChildByTag(kTagClock))) {
            clock->setPercentage(static_cast<float>(value));
        }
    }
}

void GameScene::pauseLiveScene() {
    if (m_GameScene && m_GameScene->m_state == STATE_PLAYING) {
        m_GameScene->PauseCallBack(nullptr);
    }
}

void GameScene::PauseCallBack(engine::Ref*) {
    setState(STATE_STOPPED);
    if (PauseDialog* dialog = PauseDialog::create()) {
        addChild(dialog);
    }
}

void GameScene::ColorPropCallBack(engine::Ref*) {
    engine::log("ColorPropCallBack");
    if (PopNodeLayer* layer = board()) {
        layer->RemoveOneColor(0);
    }
}

void GameScene::TimePropCallBack(engine::Ref*) {
    GameData* data = GameData::getIns();
    data->setCurrentTime(data->getLimitTime());
}

void GameScene::setState(myGameState state) {
    if (PopNodeLayer* layer = board()) {
        layer->setPlayRunning(state == STATE_PLAYING);
        layer->setCanClick(state == STATE_PLAYING);
    }
    m_state = state;
}

void GameScene::update(float dt) {
    if (m_state != STATE_PLAYING) {
        return;
    }
    GameData* data = GameData::getIns();
    data->setCurrentTime(data->getCurrentTime() - dt);
    if (data->getCurrentTime() <= 0) {
        data->setCurrentTime(0);
        setState(STATE_STOPPED);
        CheckGameResult();
    }
    const float percent = data->getCurrentTime() / data->getLimitTime() * 100.0f;
    updateGUI(GUI_TIME, static_cast<int>(percent));
}

void GameScene::ReStartGame() {
    navigation::restartLevel();
}

void GameScene::NextGame() {
    GameData* data = GameData::getIns();
    const int level = data->getCurrentLevel();
    if (level + 1 > levelsInMode(data->getCurrentMode())) {
        navigation::toModeChoice();
        return;
    }
    navigation::startLevel(level + 1);
}

void GameScene::resumePlay() {
    setState(STATE_PLAYING);
}

void GameScene::CheckGameResult() {
    GameData* data = GameData::getIns();
    const int mode = data->getCurrentMode();
    const FinishedPlay play{data->getCurrentScore(), data->getLimitScore(), data->getBastScore(),
                            data->getCurrentLevel(), levelsInMode(mode),    levelReachedIn(mode)};
    RecordMap records = data->getValueMap();
    recordPlay(records, play);
    data->setBastScore(bestScoreAfter(play));
    storeLevelProgress(mode, records, levelReachedAfter(play));
    const bool passed = isPassed(play.score, play.target);
    m_result = LevelOutcome{passed, passed ? starsForScore(play.score, play.target) : 0};
    engine::Node* dialog = passed
                               ? static_cast<engine::Node*>(SuccessDialog::create(m_result->stars))
                               : FailDialog::create();
    if (dialog) {
        addChild(dialog);
    }
}
