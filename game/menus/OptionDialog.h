#pragma once

#include "game/ui/ModalDialog.h"

namespace engine {
class MenuItemToggle;
class Ref;
}  // namespace engine

/// The settings dialog over the level choice: a music switch and a sound switch showing
/// the session's flags, and a button that closes it. The sound switch is stored at once;
/// the music switch lasts for this run only.
class OptionDialog : public ModalDialog {
public:
    /// Returns a new autoreleased dialog, or null.
    static OptionDialog* create();

    /// Clicks, then turns the session's music on or off by the switch; off also stops
    /// the music playing.
    void MusicButtonCallBack(engine::Ref* sender);
    /// Clicks, then turns the sound effects on or off by the switch and stores it.
    void SoundButtonCallBack(engine::Ref* sender);
    /// Closes the dialog; the switches have already acted.
    void YesButtonCallBack(engine::Ref* sender);

private:
    OptionDialog() = default;
    void addContent(engine::Sprite* panel) override;
    engine::MenuItemToggle* makeSwitch(bool on, engine::MenuItem::Callback handler) const;
};
