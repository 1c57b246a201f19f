/*
 * Offers the modes as three cards and hands the chosen one to the session before moving on to the
 * level choice. One index from 0 to 2 ties everything together: the look table, the progress data,
 * the card panels and, plus one, the mode number. init() fills the progress data first, then
 * builds the cards from it and only then attaches the touch listeners to the finished panels. The
 * back key takes a separate path that ends in a request to the host.
 */
#include "game/menus/ModeChoiceScene.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/platform/PlatAdapter.h"
#include "game/state/GameData.h"
#include "game/state/ModeChoice.h"
#include "game/state/ModeType.h"
#include "game/ui/Navigation.h"
#include "game/ui/Pictures.h"
#include "game/ui/SceneChange.h"

namespace {

// How each card looks and where it stands on the background, cards 1 to 3.
struct CardLook {
    engine::Vec2 position;
    const char* girl;
    float girlShift;
    const char* title;
    const char* voice;
};

// The order is binding: ChangeSceneById() takes entry 0 as mode 1, and m_modeData is filled in the
// same order.
const CardLook kCards[] = {
    {{240, 660}, "choice_item_girl1.png", 20, "choice_item_txt1.png", "music/easy_mode.mp3"},
    {{240, 400}, "choice_item_girl2.png", 10, "choice_item_txt2.png", "music/normal_mode.mp3"},
    {{240, 140}, "choice_item_girl3.png", 0, "choice_item_txt3.png", "music/hard_mode.mp3"},
};

constexpr float kPressedScale = 0.95f;

// The result is in the node's own coordinates, which suits placing a child in its middle.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

}  // namespace

engine::Scene* ModeChoiceScene::createScene(Navigation& navigation) {
    return sceneHolding(create(navigation));
}

ModeChoiceScene* ModeChoiceScene::create(Navigation& navigation) {
    auto* layer = new ModeChoiceScene(navigation);
    return finishCreate(layer, layer->init());
}

bool ModeChoiceScene::init() {
    setHasExitDialog(false);
    if (!Layer::init()) {
        return false;
    }
    // Key events, and with them onKeyReleased(), reach the layer only once this is on.
    setKeyboardEnabled(true);
    engine::Sprite* background = addBackground(this, "img/background.jpg");
    GameData* data = GameData::getIns();
    m_modeData = {{MODE_EASY, data->getMode1_Level_Num(), levelsInMode(MODE_EASY)},
                  {MODE_NORMAL, data->getMode2_Level_Num(), levelsInMode(MODE_NORMAL)},
                  {MODE_HARD, data->getMode3_Level_Num(), levelsInMode(MODE_HARD)}};
    for (int i = 0; i < 3; ++i) {
        addCard(background, i);
    }
    listenToCards();
    return true;
}

// The card's pictures are children of its panel, so a pressed card shrinks as one.
void ModeChoiceScene::addCard(engine::Node* background, int index) {
    const CardLook& look = kCards[index];
    engine::Sprite* panel = addPicture(background, "choice_item_bg.png", look.position);
    // The position stays empty here because it depends on the picture's size, known only once the
    // sprite exists.
    engine::Sprite* girl = addPicture(panel, look.girl, {}, 2);
    const engine::Vec2 girlCentre = centreOf(girl);
    // A picture 200 wide with a shift of 20 gets x = 120, which puts its left edge 20 inside the
    // panel when it is anchored at its centre.
    girl->setPosition(girlCentre.x + look.girlShift, girlCentre.y + 19);
    addPicture(panel, look.title, {320, 130});
    engine::Sprite* plate = addPicture(panel, "choice_item_num_txt.png", {290, 50});
    const m_ModeData& mode = m_modeData[index];
    engine::Label* progress = engine::Label::createWithTTF(
        std::to_string(mode.levelNum) + "/" + std::to_string(mode.levelCount),
        "fonts/Marker Felt.ttf", 25);
    progress->setPosition(centreOf(plate));
    plate->addChild(progress);
    addPicture(panel, "choice_item_unlock.png", {395, 40}, 3);
    // Kept so that onCardTouchEnded() can turn the touched node back into its index.
    m_cards[index] = panel;
}

// One listener per card, so the card a touch began on is the one that ends it.
void ModeChoiceScene::listenToCards() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onCardTouchBegan(t, e);
    };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onCardTouchEnded(t, e); };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, m_cards[0]);
    dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), m_cards[1]);
    dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), m_cards[2]);
}

bool ModeChoiceScene::onCardTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Node* card = event->getCurrentTarget();
    if (!card->containsWorldPoint(touch->getLocation())) {
        // Refusing the touch here means that this card gets no end event for it.
        return false;
    }
    card->setScale(kPressedScale);
    return true;
}

// Where the touch ends does not matter: the card it began on is chosen.
void ModeChoiceScene::onCardTouchEnded(engine::Touch*, engine::Event* event) {
    engine::Node* card = event->getCurrentTarget();
    card->setScale(1.0f);
    for (int i = 0; i < 3; ++i) {
        if (card == m_cards[i]) {
            ChangeSceneById(i);
        }
    }
}

void ModeChoiceScene::ChangeSceneById(int index) {
    // The index goes straight into kCards below, so anything outside 0 to 2 is dropped first.
    if (index < 0 || index > 2) {
        return;
    }
    GameData* data = GameData::getIns();
    if (data->getNeedSound()) {
        engine::AudioEngine::getInstance()->playEffect(kCards[index].voice);
    }
    // The mode must be set before leaving, because the level view reads the current mode from the
    // session while it is being built. Card 0 becomes mode 1.
    chooseMode(index + 1);
    m_navigation->toLevelChoice();
}

void ModeChoiceScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    engine::log("jjni------>Backkey click===%d", static_cast<int>(key));
    if (key != engine::KeyCode::BACK) {
        return;
    }
    engine::log("jjni------>enter");
    if (getHasExitDialog()) {
        return;
    }
    // The flag is up only while exitGame() runs, so it stops a back key that arrives during that
    // call. After the call returns, the next release asks again.
    setHasExitDialog(true);
    PlatAdapter::exitGame();
    setHasExitDialog(false);
}
