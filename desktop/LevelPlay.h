#pragma once

class LevelModel;
class LevelOnScreen;

// A level played straight from its game scene, without the menus: how it starts, and how
// the level on the screen and its result are read.

/// Starts a play of `level` of `mode` as the level choice does, without the menus or a
/// fade: the session takes the mode, the mode's records from its record file and the
/// level, and a new game scene replaces the running one at the next frame. The board is
/// seeded from the wall clock when the scene is built, that is now.
void startLevelPlay(int mode, int level);

/// Returns the level that the running scene shows (owned by the scene), or null on
/// another screen or while a fade runs.
const LevelOnScreen* levelOnScreen();

/// Returns the level of the live game scene (owned by the scene), shown or not, or null.
const LevelModel* liveLevel();
