#pragma once

#include <string>

#include "net/TickSource.h"

namespace engine {
class Ref;
}

namespace net {

/// Ticks from the engine's timer service on the main thread: each registration
/// becomes a repeating timer of the director's scheduler.
class EngineTickSource : public TickSource {
public:
    EngineTickSource();
    /// Unschedules every timer still registered through this source.
    ~EngineTickSource() override;
    EngineTickSource(const EngineTickSource&) = delete;
    EngineTickSource& operator=(const EngineTickSource&) = delete;

    void start(const void* owner, float interval, std::function<void(float)> tick) override;
    void stop(const void* owner) override;

private:
    static std::string keyFor(const void* owner);

    // The scheduler's timers need a reference-counted target; this one stands
    // for every owner of this source, and the owners tell their timers apart by key.
    engine::Ref* m_target;
};

}  // namespace net
