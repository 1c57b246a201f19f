#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

/// Fades a node in to full opacity.
class FadeIn : public FadeTo {
public:
    /// A new autoreleased fade to opacity 255 over `duration` seconds.
    static FadeIn* create(float duration);

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
