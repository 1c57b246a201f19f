#include "game/play/FailDialog.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/ui/ImageButton.h"
#include "game/ui/Pictures.h"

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
    addPicture(panel, "fail_dialog_title.png", {240, 355});
    // The upper prop row sits 15 lower than in the pause dialog.
    addPropReminder(panel, 240);
    addButtonRow(
        panel,
        {growingButton("again_btn.png", [this](engine::Ref* s) { ReStartGameCallBack(s); }),
         growingButton("return_btn.png", [this](engine::Ref* s) { ReturnMainCallBack(s); })},
        120, {size.width / 2, 30});
}

// The outgoing scene fades out without the dialog.
void FailDialog::ReStartGameCallBack(engine::Ref*) {
    restartLevel();
    close();
}

void FailDialog::ReturnMainCallBack(engine::Ref*) {
    quitToLevelChoice();
}
