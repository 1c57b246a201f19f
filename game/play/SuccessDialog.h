#pragma once

#include "game/ui/ModalDialog.h"

namespace engine {
class Ref;
}

/// The dialog over a passed level: up to three stars lit, the score and the best score
/// from the session, and again, back to the level choice, or the next level. The result
/// is stored before it shows.
class SuccessDialog : public ModalDialog {
public:
    /// Returns a new autoreleased dialog showing `stars` lit stars (none from 0 down,
    /// all three from 3 up), or null.
    static SuccessDialog* create(int stars);

    /// Returns the number of stars shown lit.
    virtual int getStarNums() const { return m_starNums; }
    /// Stores the number of stars to light; read once, when the dialog is built.
    virtual void setStarNums(int stars) { m_starNums = stars; }

    /// Replaces the scene by a new play of the level and removes the dialog.
    void RestartGameCallBack(engine::Ref* sender);
    /// Leaves for the level choice and removes the dialog.
    void QuitGameCallBack(engine::Ref* sender);
    /// Goes on to the next level (the mode choice after the last) and removes the dialog.
    void NextGameCallBack(engine::Ref* sender);

private:
    SuccessDialog() = default;
    void addContent(engine::Sprite* panel) override;
    void addStars(engine::Sprite* panel);
    void addScores(engine::Sprite* panel);

    int m_starNums = 0;
};
