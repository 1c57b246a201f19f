#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

/// The frame every dialog is built on: a colour layer over the whole screen that dims
/// its owner (black at 160 of 255) and takes every touch that no button of the dialog
/// takes, with the panel "normal_dialog.png" at the centre that pops in from 0.3 to full
/// size over a second with a bounce. A dialog adds its title, pictures and button menus
/// to the panel in addContent(); the buttons work from the first frame, also while the
/// panel still grows. The owner adds the dialog as its child; a handler that closes
/// the dialog removes it at once. The in-game dialogs reach the game scene beneath them
/// as their owner, a LevelHost.
class ModalDialog : public engine::LayerColor {
public:
    /// Builds the dim, the panel, the content, the pop-in and the touch blocker; false
    /// only when the colour layer cannot be made.
    bool init() override;

protected:
    ModalDialog() = default;

    /// Adds the dialog's title and content to `panel` (owned by the dialog).
    virtual void addContent(engine::Sprite* panel) = 0;

    /// A picture of the panel: a sprite-sheet frame and the position of its centre.
    struct Picture {
        const char* frame;
        engine::Vec2 position;
    };
    /// Adds each of `pictures` to `parent`, in order.
    static void addPictures(engine::Node* parent, std::initializer_list<Picture> pictures);
    /// Adds the reminder of the two props to `panel`: the colour prop's icon and caption
    /// in a row at height `upperRowY`, the time prop's in a row at height 150.
    static void addPropReminder(engine::Node* panel, float upperRowY);
    /// Adds a menu of `buttons` in a row, `gap` apart and centred on `position`, to
    /// `parent`, and returns it.
    static engine::Menu* addButtonRow(engine::Node* parent,
                                      const std::vector<engine::MenuItem*>& buttons, float gap,
                                      const engine::Vec2& position);

    /// Returns the dialog's owner as `Owner`, or null when its parent is none or of
    /// another type.
    template <typename Owner>
    Owner* owner() const {
        return dynamic_cast<Owner*>(getParent());
    }
    /// Removes the dialog from its owner with clean-up, at once.
    void close() { removeFromParentAndCleanup(true); }

    // What the in-game dialogs' buttons do alike.

    /// Restarts the level on the owner's game scene; the dialog stays on the outgoing
    /// scene until its handler closes it.
    void restartLevel();
    /// Leaves the owner's level for the level choice of its mode, then closes the dialog.
    void quitToLevelChoice();

private:
    void popIn(engine::Sprite* panel);
    void blockTouches();
};
