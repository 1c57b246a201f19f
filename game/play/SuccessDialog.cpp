/*
 * Builds the panel shown after a pass and routes its three buttons. The star count is handed in
 * through create(), but both scores are read from the session, which must therefore still hold the
 * finished play while the panel is built. The restart and next buttons ask for the scene change
 * first and close the dialog afterwards.
 */
#include "game/play/SuccessDialog.h"

#include <string>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/state/GameData.h"
#include "game/ui/ImageButton.h"
#include "game/ui/LevelHost.h"
#include "game/ui/Pictures.h"

namespace {

void addScore(engine::Node* panel, int score, const engine::Vec2& position) {
    auto* label =
        engine::LabelAtlas::create(std::to_string(score), "fonts/number_font01.png", 25, 30, '0');
    // Anchored at the middle of its left edge, the number grows to the right from `position`
    // whatever its digit count.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    panel->addChild(label);
}

}  // namespace

SuccessDialog* SuccessDialog::create(int stars) {
    auto* dialog = new SuccessDialog();
    // Set before init(), because the stars are read while the panel is built and a later change
    // would not redraw them.
    dialog->setStarNums(stars);
    return finishCreate(dialog, dialog->init());
}

void SuccessDialog::addContent(engine::Sprite* panel) {
    const engine::Size size = panel->getContentSize();
    engine::Sprite* girl = addPicture(panel, "success_girl.png", {0, size.height / 2});
    girl->setPositionX(girl->getContentSize().width / 2);
    addPicture(panel, "success_dialog_title.png", {290, 365});
    addStars(panel);
    addScores(panel);
    addButtonRow(panel,
                 {frameButton("again_btn.png", [this](engine::Ref* s) { RestartGameCallBack(s); }),
                  frameButton("return_btn.png", [this](engine::Ref* s) { QuitGameCallBack(s); }),
                  frameButton("next_btn.png", [this](engine::Ref* s) { NextGameCallBack(s); })},
                 70, {size.width / 2, 30});
}

void SuccessDialog::addStars(engine::Sprite* panel) {
    for (int i = 0; i < 3; ++i) {
        // For 2 stars, the slots at x 240 and 320 are lit and the one at x 400 shows the
        // background.
        const char* frame = i < getStarNums() ? "success_star_ok.png" : "success_star_bg.png";
        addPicture(panel, frame, {240.0f + 80 * i, 315});
    }
}

void SuccessDialog::addScores(engine::Sprite* panel) {
    GameData* data = GameData::getIns();
    addPicture(panel, "succcess_socre.png", {260, 220});
    addScore(panel, data->getCurrentScore(), {310, 220});
    addPicture(panel, "succcess_bast.png", {260, 160});
    addScore(panel, data->getBastScore(), {310, 160});
}

// The outgoing scene fades out without the dialog.
void SuccessDialog::RestartGameCallBack(engine::Ref*) {
    restartLevel();
    close();
}

void SuccessDialog::QuitGameCallBack(engine::Ref*) {
    quitToLevelChoice();
}

void SuccessDialog::NextGameCallBack(engine::Ref*) {
    if (LevelHost* host = owner<LevelHost>()) {
        host->NextGame();
    }
    close();
}
