#include "game/play/FailDialog.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/ui/ImageButton.h"
#include "game/ui/SceneChange.h"

namespace {

// These buttons grow a little as they darken under the finger.
engine::MenuItemImage* growingButton(const char* frame, engine::MenuItem::Callback handler) {
    engine::MenuItemImage* button = frameButton(frame, std::move(handler));
    button->getNormalImage()->setScale(0.9f);
    return button;
}

}  // namespace

FailDialog* FailDialog::create() {
    auto* dialog = new FailDialog();
    return finishCreate(dialog, dialog->init());
}

void FailDialog::addContent(engine::Sprite* panel) {
    const engine::Size size = panel->getContentSize();
    // The upper prop row sits 15 lower than in the pause dialog.
    addPictures(panel, {{"fail_dialog_title.png", {240, 355}},
                        {"game_btn_bang.png", {100, 240}},
                        {"dialog_txt1.png", {270, 240}},
                        {"game_btn_time.png", {100, 150}},
                        {"dialog_txt2.png", {270, 150}}});
    addButtonRow(
        panel,
        {growingButton("again_btn.png", [this](engine::Ref* s) { ReStartGameCallBack(s); }),
         growingButton("return_btn.png", [this](engine::Ref* s) { ReturnMainCallBack(s); })},
        120, {size.width / 2, 30});
}

void FailDialog::ReStartGameCallBack(engine::Ref*) {
    if (GameScene* game = owner<GameScene>()) {
        game->ReStartGame();
    }
    close();
}

void FailDialog::ReturnMainCallBack(engine::Ref*) {
    fadeToScene(LevelChoiceScene::createScene());
    close();
}
