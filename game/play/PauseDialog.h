#pragma once

#include "game/ui/ModalDialog.h"

namespace engine {
class Ref;
}

/// The dialog over a paused level: the two props explained, and restart, back to the
/// level choice, or resume. Added by the game scene's pause button, which has stopped
/// play; nothing it does stores anything.
class PauseDialog : public ModalDialog {
public:
    /// Returns a new autoreleased dialog, or null.
    static PauseDialog* create();

    /// Replaces the scene by a new play of the level; the dialog goes with the old scene.
    void RestartGameCallBack(engine::Ref* sender);
    /// Leaves for the level choice and removes the dialog.
    void QuitGameCallBack(engine::Ref* sender);
    /// Lets play go on from the time left at the pause and removes the dialog.
    void ResumeGameCallBack(engine::Ref* sender);

private:
    PauseDialog() = default;
    void addContent(engine::Sprite* panel) override;
};
