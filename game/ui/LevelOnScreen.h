#pragma once

#include "engine/base/Vec2.h"
#include "game/board/BoardCells.h"
#include "game/board/LevelModel.h"

/// A level as its player has it in front of them: the level's state, and where on the
/// screen a finger goes for a cell or a prop. The game scene is one; the bots play
/// through it with the same touches a player makes.
class LevelOnScreen {
public:
    /// Returns the level played (owned by the screen).
    virtual const LevelModel& getLevel() const = 0;
    /// Returns the design point at the centre of `cell`'s tile.
    virtual engine::Vec2 cellPoint(CellPos cell) const = 0;
    /// Returns the design point at the centre of `prop`'s button.
    virtual engine::Vec2 propPoint(Prop prop) const = 0;

protected:
    ~LevelOnScreen() = default;
};
