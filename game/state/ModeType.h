#pragma once

/// The mode number; the session's current mode carries the same numbers. The type is int
/// underneath, so any int the session holds can be passed (unknown values read mode 1).
enum ModeType : int {
    MODE_EASY = 1,
    MODE_NORMAL = 2,
    MODE_HARD = 3,
};

/// Returns the number of levels of `mode`: 20, 30 and 40 for modes 1 to 3, 0 for any
/// other value.
inline int levelsInMode(int mode) {
    switch (mode) {
        case MODE_EASY:
            return 20;
        case MODE_NORMAL:
            return 30;
        case MODE_HARD:
            return 40;
        default:
            return 0;
    }
}
