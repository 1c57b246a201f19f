#pragma once

/// The moves between the game's screens, each through the game's 1 s fade. Screens move
/// only through these, so that none of them knows another: game/app/, the one place that
/// knows every screen, makes the navigation and hands it to each screen it makes.
class Navigation {
public:
    /// Shows the mode choice.
    virtual void toModeChoice() = 0;
    /// Shows the level choice of the session's mode.
    virtual void toLevelChoice() = 0;
    /// Makes `level` the session's level and starts it in a new game scene: score, combo,
    /// board and clock begin afresh.
    virtual void startLevel(int level) = 0;

protected:
    ~Navigation() = default;
};
