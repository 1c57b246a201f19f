#pragma once

class LevelModel;
class LevelOnScreen;
class Navigation;

// A level played straight from its game scene, without the menus: how it starts, and how
// the level on the screen and its result are read.

/// Starts a play of `level` of `mode` through `navigation` as the level choice does, without
/// the menus: the session takes the mode and its records, and a new game scene fades in.
/// The board is seeded from the wall clock when the scene is built, that is now; the
/// level's clock starts when the fade is over.
void startLevelPlay(Navigation& navigation, int mode, int level);

/// Returns the level that the running scene shows (owned by the scene), or null on
/// another screen or while a fade runs.
const LevelOnScreen* levelOnScreen();

/// Returns the level of the live game scene (owned by the scene), shown or not, or null.
const LevelModel* liveLevel();
