/*
 * Fills the pause dialog's panel and passes each tap on: restart and quit go through steps
 * inherited from the base class, while resume speaks to the owning level directly, if there is
 * one.
 */
#include "game/play/PauseDialog.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/ui/ImageButton.h"
#include "game/ui/LevelHost.h"
#include "game/ui/Pictures.h"

PauseDialog* PauseDialog::create() {
    auto* dialog = new PauseDialog();
    return finishCreate(dialog, dialog->init());
}

void PauseDialog::addContent(engine::Sprite* panel) {
    const engine::Size size = panel->getContentSize();
    addPicture(panel, "pause_dialog_title.png", {240, 355});
    addPropReminder(panel, 255);
    // The handlers capture a bare `this`, so the buttons must not outlive the dialog.
    addButtonRow(panel,
                 {frameButton("again_btn.png", [this](engine::Ref* s) { RestartGameCallBack(s); }),
                  frameButton("return_btn.png", [this](engine::Ref* s) { QuitGameCallBack(s); }),
                  frameButton("resume_btn.png", [this](engine::Ref* s) { ResumeGameCallBack(s); })},
                 70, {size.width / 2, 30});
}

// The dialog goes away with the outgoing scene, over which it stays during the fade.
void PauseDialog::RestartGameCallBack(engine::Ref*) {
    restartLevel();
}

void PauseDialog::QuitGameCallBack(engine::Ref*) {
    quitToLevelChoice();
}

void PauseDialog::ResumeGameCallBack(engine::Ref*) {
    // Play goes on before the dialog is removed; without a host the dialog still closes.
    if (LevelHost* host = owner<LevelHost>()) {
        host->resumePlay();
    }
    close();
}
