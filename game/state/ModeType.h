#pragma once

/// The mode number; the session's current mode carries the same numbers. The type is int
/// underneath, so any int the session holds can be passed (unknown values read mode 1).
enum ModeType : int {
    MODE_EASY = 1,
    MODE_NORMAL = 2,
    MODE_HARD = 3,
};
