#pragma once

/// What the board reports to the HUD: the score label or the clock bar.
enum GameGUIEvent {
    GUI_SCORE,
    GUI_TIME,
};

/// The HUD's entry point that the game scene hands the board: shows `value` for `event`;
/// `extra` is ignored.
using HudEntry = void (*)(GameGUIEvent event, int value, int extra);
