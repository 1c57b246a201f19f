#pragma once

#include "game/board/BoardCells.h"
#include "game/board/LevelModel.h"

/// What a bot sees of a level in play, once a frame, as the level has it.
struct BotView {
    BoardCells cells;
    /// Whether the board takes a tap now (false while it rests after a pop).
    bool boardReady = false;
    /// The time left on the level's clock, in seconds.
    float secondsLeft = 0;
    /// Seconds since the run began, one frame being 1/60 s.
    double now = 0;
};

/// What a bot does in one frame.
struct BotMove {
    enum class Kind { Wait, TapCell, UseProp };
    Kind kind = Kind::Wait;
    /// The cell tapped, for TapCell.
    CellPos cell;
    /// The prop pressed, for UseProp.
    Prop prop = Prop::Time;
};

/// How a bot plays a level: a small policy over the board's cells and the clock. The bot
/// asks it for a move every frame while a level is played and carries the move out.
class BotPolicy {
public:
    virtual ~BotPolicy() = default;

    /// Returns the policy's name, as --policy and the balance tables spell it.
    virtual const char* name() const = 0;
    /// Starts a new level at `now` (seconds since the run began): props unused again.
    virtual void startLevel(double now) = 0;
    /// Returns the move for the frame `view` shows.
    virtual BotMove nextMove(const BotView& view) = 0;
};
