/*
 * Builds a dialog as a dim layer with one panel, and passes its buttons' requests to the parent it
 * lies on. init() works in a fixed order: dim, panel, the subclass's content, pop-in, touch
 * blocker. Content added to the panel scales with it while it grows. The host is looked up through
 * the parent at the moment of each request, so the dialog must be attached by then; under a parent
 * that is no LevelHost the request is skipped.
 */
#include "game/ui/ModalDialog.h"

#include "engine/action/EaseBounceOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/director/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/ui/LevelHost.h"
#include "game/ui/Pictures.h"

namespace {

const engine::Color4B kDim(0, 0, 0, 160);
constexpr float kPopInStartScale = 0.3f;
constexpr float kPopInSeconds = 1.0f;

}  // namespace

bool ModalDialog::init() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(kDim)) {
        // Nothing has been added at this point, so a failed init leaves neither panel nor touch
        // listener behind.
        return false;
    }
    engine::Sprite* panel =
        addPicture(this, "normal_dialog.png", {visible.width / 2, visible.height / 2});
    addContent(panel);
    popIn(panel);
    blockTouches();
    return true;
}

void ModalDialog::addPictures(engine::Node* parent, std::initializer_list<Picture> pictures) {
    for (const Picture& picture : pictures) {
        addPicture(parent, picture.frame, picture.position);
    }
}

void ModalDialog::addPropReminder(engine::Node* panel, float upperRowY) {
    addPictures(panel, {{"game_btn_bang.png", {100, upperRowY}},
                        {"dialog_txt1.png", {270, upperRowY}},
                        {"game_btn_time.png", {100, 150}},
                        {"dialog_txt2.png", {270, 150}}});
}

engine::Menu* ModalDialog::addButtonRow(engine::Node* parent,
                                        const std::vector<engine::MenuItem*>& buttons, float gap,
                                        const engine::Vec2& position) {
    engine::Menu* menu = engine::Menu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(gap);
    menu->setPosition(position);
    parent->addChild(menu);
    return menu;
}

void ModalDialog::restartLevel() {
    if (LevelHost* host = owner<LevelHost>()) {
        host->ReStartGame();
    }
}

void ModalDialog::quitToLevelChoice() {
    // The host must be called before close(): owner() reads the parent, and closing detaches the
    // dialog from it. Without a host the dialog still closes.
    if (LevelHost* host = owner<LevelHost>()) {
        host->leaveLevel();
    }
    close();
}

// Only the panel moves: the dim is there at full strength from the first frame.
void ModalDialog::popIn(engine::Sprite* panel) {
    panel->setScale(kPopInStartScale);
    panel->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(kPopInSeconds, 1.0f)));
}

// The buttons' menus lie above the dialog layer and hear a touch first; every other
// touch, anywhere on the screen, ends here and reaches nothing beneath.
void ModalDialog::blockTouches() {
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Swallowing applies only to a touch that the listener claims, so this must return true for
    // every touch.
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        blocker, this);
}
