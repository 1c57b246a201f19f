/*
 * Lets the player switch music and sound with two toggles that start at the session's flags. A tap
 * reaches MusicButtonCallBack or SoundButtonCallBack, which clicks, reads the toggle's index
 * through showsOn and writes the flag to GameData at once. Nothing waits for the submit button, so
 * closing has nothing to store.
 */
#include "game/menus/OptionDialog.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/state/GameData.h"
#include "game/state/Settings.h"
#include "game/ui/ImageButton.h"

namespace {

// A switch shows "on" at index 0 and "off" at index 1.
constexpr size_t kOn = 0;
constexpr size_t kOff = 1;

// The images take no handler of their own, since the toggle that holds them reports the tap.
engine::MenuItemImage* plainImage(const char* frame) {
    return engine::MenuItemImage::create(engine::Sprite::createWithSpriteFrameName(frame), nullptr);
}

// The switches click whatever the sound setting says, also when it is being turned off.
void click() {
    engine::AudioEngine::getInstance()->playEffect("music/selection_menu.ogg");
}

bool showsOn(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    // A sender that is not a toggle, null included, counts as off.
    return toggle && toggle->getSelectedIndex() == kOn;
}

}  // namespace

OptionDialog* OptionDialog::create() {
    auto* dialog = new OptionDialog();
    return finishCreate(dialog, dialog->init());
}

engine::MenuItemToggle* OptionDialog::makeSwitch(bool on,
                                                 engine::MenuItem::Callback handler) const {
    // The image order fixes the meaning of the index: the open picture comes first and so matches
    // kOn.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        std::move(handler), plainImage("setting_btn_open.png"),
        plainImage("setting_btn_close.png"));
    toggle->setSelectedIndex(on ? kOn : kOff);
    return toggle;
}

void OptionDialog::addContent(engine::Sprite* panel) {
    const engine::Size size = panel->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    addPictures(panel, {{"setting_title.png", {240, 360}},
                        {"setting_words_2.png", centre + engine::Vec2(-90, 55)},
                        {"setting_words_1.png", centre + engine::Vec2(-90, -25)}});
    GameData* data = GameData::getIns();
    engine::Menu* switches = engine::Menu::create(
        makeSwitch(data->getNeedMusic(), [this](engine::Ref* s) { MusicButtonCallBack(s); }),
        makeSwitch(data->getNeedSound(), [this](engine::Ref* s) { SoundButtonCallBack(s); }));
    switches->alignItemsVerticallyWithPadding(40);
    // The captions stand at 55 and -25 from the centre; their middle is 15, so the pair of
    // switches is centred on the same height.
    switches->setPosition(centre + engine::Vec2(90, 15));
    panel->addChild(switches);
    engine::MenuItemImage* submit =
        frameButton("setting_submit.png", [this](engine::Ref* s) { YesButtonCallBack(s); });
    addButtonRow(panel, {submit}, 140, {centre.x, submit->getContentSize().height - 10});
}

void OptionDialog::MusicButtonCallBack(engine::Ref* sender) {
    click();
    // The index is read as the state after the tap, so this is the new setting.
    const bool on = showsOn(sender);
    GameData::getIns()->setNeedMusic(on);
    if (!on) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
}

void OptionDialog::SoundButtonCallBack(engine::Ref* sender) {
    click();
    const bool on = showsOn(sender);
    GameData::getIns()->setNeedSound(on);
    engine::UserDefault::getInstance()->setBoolForKey(settings::kIsNeedSound, on);
}

void OptionDialog::YesButtonCallBack(engine::Ref*) {
    close();
}
