#pragma once

/// The scene a level is played on, as the dialogs over it reach it through their parent:
/// the game scene.
class LevelHost {
public:
    /// Replaces the scene by a new play of the same level.
    virtual void ReStartGame() = 0;
    /// Goes on to the mode's next level, or after its last one to the mode choice.
    virtual void NextGame() = 0;
    /// Lets play run on from where it stopped.
    virtual void resumePlay() = 0;
    /// Leaves the level for the level choice of its mode.
    virtual void leaveLevel() = 0;

protected:
    ~LevelHost() = default;
};
