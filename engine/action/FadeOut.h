#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades a node out to full transparency.
class FadeOut : public FadeTo {
public:
    /// A new autoreleased fade to opacity 0 over `duration` seconds.
    static FadeOut* create(float duration);

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
