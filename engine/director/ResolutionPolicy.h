#pragma once

namespace engine {

/// How the design area is fitted to the window.
enum class ResolutionPolicy {
    /// Stretched on each axis independently: no border, no crop, aspect not kept.
    EXACT_FIT,
};

}  // namespace engine
