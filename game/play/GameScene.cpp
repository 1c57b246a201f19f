#include "game/play/GameScene.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/BoardCells.h"
#include "game/board/PopNodeLayer.h"
#include "game/play/FailDialog.h"
#include "game/play/LevelResult.h"
#include "game/play/NoMovesHint.h"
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

// The props' buttons in the HUD's row, left to right: the picture and what a press does.
struct PropButton {
    Prop prop;
    const char* picture;
    void (GameScene::*press)(engine::Ref*);
};
const PropButton kPropButtons[] = {
    {Prop::Time, "img/icon_pic_time.png", &GameScene::TimePropCallBack},
    {Prop::Colour, "img/icon_pic_bang.png", &GameScene::ColorPropCallBack},
};

// The level of the session's mode and level, as the level table filled the session.
LevelSetup sessionLevel() {
    const GameData* data = GameData::getIns();
    LevelSetup setup;
    setup.rows = data->getRowNum();
    setup.cols = data->getColNum();
    setup.colours = data->getIconNum();
    setup.target = data->getLimitScore();
    setup.seconds = kLevelSeconds;
    setup.seed = static_cast<long>(engine::wallClockSeconds());
    setup.soundOn = data->getNeedSound();
    return setup;
}

engine::LabelAtlas* addNumber(engine::Node* parent, int value, const char* font, int width,
                              int height, const engine::Vec2& position, int tag) {
    // The last argument names the character in the picture's first cell, so the digits must follow
    // from there in order.
    auto* label = engine::LabelAtlas::create(std::to_string(value), font, width, height, '0');
    label->setPosition(position);
    parent->addChild(label, 0, tag);
    return label;
}

}  // namespace

GameScene* GameScene::m_GameScene = nullptr;

GameScene* GameScene::create(Navigation& navigation) {
    auto* scene = new GameScene(navigation);
    return finishCreate(scene, scene->init());
}

engine::Scene* GameScene::createScene(Navigation& navigation) {
    return sceneHolding(create(navigation));
}

GameScene::GameScene(Navigation& navigation) : m_navigation(&navigation) {}

// A restarted level registers its new scene before the old one goes.
GameScene::~GameScene() {
    // Clears the pointer only for the scene it names; a blind reset here would cut the restarted
    // level off from updateGUI and pauseLiveScene.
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
    m_level = LevelModel(sessionLevel());
    addBackground(this, "img/background.jpg", -1);
    addHud();
    data->setLimitTime(m_level.seconds());
    data->setCurrentTime(m_level.secondsLeft());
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
    m_board = PopNodeLayer::create(m_level);
    if (m_board) {
        m_board->setHudEntry(&GameScene::updateGUI);
        m_board->setPosition(10, 90);
        addChild(m_board, 0, kTagBoard);
        m_hint = std::make_unique<NoMovesHint>(this, m_board,
                                               m_propButtons[static_cast<size_t>(Prop::Colour)]);
    }
    addPauseButton();
    addClock();
}

void GameScene::addPropButtons() {
    std::vector<engine::MenuItem*> buttons;
    for (const PropButton& button : kPropButtons) {
        engine::MenuItemImage* item = fileButton(
            button.picture, [this, press = button.press](engine::Ref* s) { (this->*press)(s); });
        m_propButtons[static_cast<size_t>(button.prop)] = item;
        buttons.push_back(item);
    }
    engine::Menu* props = engine::Menu::createWithArray(buttons);
    props->alignItemsHorizontallyWithPadding(20);
    props->setPosition(240, 45);
    addChild(props);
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
    // The fixed left edge and a change rate in x alone make 40 percent show the left two fifths of
    // the bar.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(100);
    bar->setPosition(position);
    addChild(bar, 0, kTagClock);
}

// Works through m_GameScene, so an event that comes while no scene is registered is dropped. The
// value is the score for GUI_SCORE and a whole percentage for GUI_TIME.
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
    if (m_GameScene && m_GameScene->getGameState() == STATE_PLAYING) {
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
    if (m_board) {
        m_board->RemoveOneColor(0);
    }
}

void GameScene::TimePropCallBack(engine::Ref*) {
    m_level.useProp(Prop::Time);
    GameData::getIns()->setCurrentTime(m_level.secondsLeft());
}

void GameScene::setState(myGameState state) {
    if (state == STATE_STOPPED) {
        m_level.pause();
    } else if (m_level.state() == PlayState::Ready) {
        show(m_level.start());
    } else {
        show(m_level.resume());
    }
    // The level's play decides: a level paused, judged or left lets the screen sleep.
    engine::Device::getInstance()->keepScreenAwake(m_level.isRunning());
}

myGameState GameScene::getGameState() const {
    return m_level.isRunning() ? STATE_PLAYING : STATE_STOPPED;
}

// The clock is shown before what the frame did: a level judged in this frame stores its
// result with the session's clock already at zero. The hint follows the board's state each
// frame: a pop on the board ends a dead spell between two frames.
void GameScene::update(float dt) {
    const bool clockRuns = m_level.isRunning();
    const LevelEvents events = m_level.step(dt);
    if (clockRuns) {
        showClock();
    }
    show(events);
    if (m_hint) {
        m_hint->show(m_level.isBoardDead());
    }
}

// The board shows what happened on it; the scene names a dead board and judges the level.
void GameScene::show(const LevelEvents& events) {
    if (m_board) {
        m_board->apply(events);
    }
    for (const LevelEvent& event : events) {
        if (std::holds_alternative<BoardDead>(event)) {
            engine::log("the board has no group of three");
        } else if (const auto* judged = std::get_if<Judged>(&event)) {
            setState(STATE_STOPPED);
            CheckGameResult(judged->outcome);
        }
    }
}

// The session's clock and the bar follow the level's.
void GameScene::showClock() {
    GameData::getIns()->setCurrentTime(m_level.secondsLeft());
    const float percent = m_level.secondsLeft() / m_level.seconds() * 100.0f;
    updateGUI(GUI_TIME, static_cast<int>(percent));
}

engine::Vec2 GameScene::cellPoint(CellPos cell) const {
    const engine::Vec2 centre(kCellSize * (cell.col + 0.5f), kCellSize * (cell.row + 0.5f));
    return m_board ? m_board->convertToWorldSpace(centre) : centre;
}

engine::Vec2 GameScene::propPoint(Prop prop) const {
    return centreOnScreen(m_propButtons[static_cast<size_t>(prop)]);
}

// A level left stops its play first, so the screen sleeps until the next level, if any,
// keeps it awake again.
void GameScene::ReStartGame() {
    setState(STATE_STOPPED);
    m_navigation->startLevel(GameData::getIns()->getCurrentLevel());
}

void GameScene::NextGame() {
    setState(STATE_STOPPED);
    GameData* data = GameData::getIns();
    const int level = data->getCurrentLevel();
    if (level + 1 > levelsInMode(data->getCurrentMode())) {
        m_navigation->toModeChoice();
        return;
    }
    m_navigation->startLevel(level + 1);
}

void GameScene::resumePlay() {
    setState(STATE_PLAYING);
}

void GameScene::leaveLevel() {
    setState(STATE_STOPPED);
    m_navigation->toLevelChoice();
}

void GameScene::CheckGameResult(const LevelOutcome& outcome) {
    GameData* data = GameData::getIns();
    const int mode = data->getCurrentMode();
    const FinishedPlay play{data->getCurrentScore(), data->getLimitScore(), data->getBastScore(),
                            data->getCurrentLevel(), levelsInMode(mode),    levelReachedIn(mode)};
    RecordMap records = data->getValueMap();
    recordPlay(records, play);
    data->setBastScore(bestScoreAfter(play));
    storeLevelProgress(mode, records, levelReachedAfter(play));
    engine::Node* dialog = outcome.passed
                               ? static_cast<engine::Node*>(SuccessDialog::create(outcome.stars))
                               : FailDialog::create();
    if (dialog) {
        addChild(dialog);
    }
}
