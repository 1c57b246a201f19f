#pragma once

namespace engine {

/// Keys the game reacts to; the platform's back key (Escape on the desktop) is 6.
/// Other keys arrive as their own numbers.
enum class KeyCode : int {
    NONE = 0,
    BACK = 6,
};

}  // namespace engine
