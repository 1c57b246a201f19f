#pragma once

/// What a bot did in the level it plays now (or played last).
struct LevelTally {
    /// Taps on tiles and props.
    int taps = 0;
    /// Groups that taps on tiles popped.
    int groupsPopped = 0;
    /// The highest combo count the level showed after a tap.
    int comboPeak = 0;
};
