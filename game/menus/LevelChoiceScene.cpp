/*
 * Puts together the screen for picking a level: background, a menu with the two corner buttons,
 * then the paged level view. Once built, it acts through its button callbacks, one leaving by the
 * navigation and one laying a dialog on top. Starting a level is left to the page view, which gets
 * the same navigation.
 */
#include "game/menus/LevelChoiceScene.h"

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelPageView.h"
#include "game/menus/OptionDialog.h"
#include "game/ui/ImageButton.h"
#include "game/ui/Navigation.h"
#include "game/ui/Pictures.h"
#include "game/ui/SceneChange.h"

engine::Scene* LevelChoiceScene::createScene(Navigation& navigation) {
    return sceneHolding(create(navigation));
}

LevelChoiceScene* LevelChoiceScene::create(Navigation& navigation) {
    auto* layer = new LevelChoiceScene(navigation);
    return finishCreate(layer, layer->init());
}

// Both buttons sit inset from the lower corners by the exit button's own size.
bool LevelChoiceScene::init() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!Layer::init()) {
        return false;
    }
    addBackground(this, "img/background.jpg");
    engine::MenuItemImage* exit =
        frameButton("exit.png", [this](engine::Ref* s) { ExitGameCallBack(s); });
    const engine::Size inset = exit->getContentSize();
    exit->setPosition(inset.width, inset.height);
    engine::MenuItemImage* setting =
        frameButton("setting.png", [this](engine::Ref* s) { OptionCallBack(s); });
    // The exit picture's size serves both sides: if it is 60 by 50 in a view 480 wide, exit stands
    // at (60, 50) and setting at (420, 50).
    setting->setPosition(visible.width - inset.width, inset.height);
    engine::Menu* menu = engine::Menu::create(exit, setting);
    menu->setPosition(0, 0);
    addChild(menu);
    // Without a page view the screen still opens, with its two buttons working.
    if (LevelPageView* pages = LevelPageView::create(*m_navigation)) {
        addChild(pages);
    }
    return true;
}

void LevelChoiceScene::ExitGameCallBack(engine::Ref*) {
    m_navigation->toModeChoice();
}

void LevelChoiceScene::OptionCallBack(engine::Ref*) {
    if (OptionDialog* dialog = OptionDialog::create()) {
        addChild(dialog, 10);
    }
}
