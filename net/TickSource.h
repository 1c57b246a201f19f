#pragma once

#include <functional>

namespace net {

/// Calls registered functions at a fixed interval on one thread: in the game
/// the engine's timer service on the main thread (see net/engine/), elsewhere a
/// ManualTickSource that its owner advances.
///
///     ticks->start(this, 0.1f, [this](float dt) { onTimer(dt); });
///     ...
///     ticks->stop(this);  // before `this` goes away
class TickSource {
public:
    virtual ~TickSource() = default;

    /// Calls `tick(elapsed seconds)` every `interval` seconds until `stop(owner)`; `owner`
    /// only names the registration (not owned) and a second start for it replaces the first.
    virtual void start(const void* owner, float interval, std::function<void(float)> tick) = 0;
    /// Ends the registration of `owner`; nothing happens when it has none.
    virtual void stop(const void* owner) = 0;
};

}  // namespace net
