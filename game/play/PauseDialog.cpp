#include "game/play/PauseDialog.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelChoiceScene.h"
#include "game/play/GameScene.h"
#include "game/ui/ImageButton.h"
#include "game/ui/SceneChange.h"

PauseDialog* PauseDialog::create() {
    auto* dialog = new PauseDialog();
    return finishCreate(dialog, dialog->init());
}

void PauseDialog::addContent(engine::Sprite* panel) {
    const engine::Size size = panel->getContentSize();
    addPictures(panel, {{"pause_dialog_title.png", {240, 355}},
                        {"game_btn_bang.png", {100, 255}},
                        {"dialog_txt1.png", {270, 255}},
                        {"game_btn_time.png", {100, 150}},
                        {"dialog_txt2.png", {270, 150}}});
    addButtonRow(panel,
                 {frameButton("again_btn.png", [this](engine::Ref* s) { RestartGameCallBack(s); }),
                  frameButton("return_btn.png", [this](engine::Ref* s) { QuitGameCallBack(s); }),
                  frameButton("resume_btn.png", [this](engine::Ref* s) { ResumeGameCallBack(s); })},
                 70, {size.width / 2, 30});
}

void PauseDialog::RestartGameCallBack(engine::Ref*) {
    if (GameScene* game = owner<GameScene>()) {
        game->ReStartGame();
    }
}

void PauseDialog::QuitGameCallBack(engine::Ref*) {
    fadeToScene(LevelChoiceScene::createScene());
    close();
}

void PauseDialog::ResumeGameCallBack(engine::Ref*) {
    if (GameScene* game = owner<GameScene>()) {
        game->setState(STATE_PLAYING);
    }
    close();
}
