#pragma once

#include "game/ui/ModalDialog.h"

namespace engine {
class Ref;
}

/// The dialog over a level that ended at or below its target: the two props explained,
/// and try again or back to the level choice. The result is stored before it shows.
class FailDialog : public ModalDialog {
public:
    /// Returns a new autoreleased dialog, or null.
    static FailDialog* create();

    /// Replaces the scene by a new play of the level and removes the dialog.
    void ReStartGameCallBack(engine::Ref* sender);
    /// Leaves for the level choice and removes the dialog.
    void ReturnMainCallBack(engine::Ref* sender);

private:
    FailDialog() = default;
    void addContent(engine::Sprite* panel) override;
};
