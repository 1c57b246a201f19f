/*
 * Maps each owner to a scheduler timer on one shared target, keyed by the owner's address, so one
 * owner can stop without ending the others' timers.
 */
#include "net/engine/EngineTickSource.h"

#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"

namespace net {

namespace {

class TickTarget : public engine::Ref {};

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

EngineTickSource::EngineTickSource() : m_target(new TickTarget) {}

EngineTickSource::~EngineTickSource() {
    // Timers go before this source gives up its reference to their target.
    scheduler()->unscheduleAllForTarget(m_target);
    m_target->release();
}

void EngineTickSource::start(const void* owner, float interval, std::function<void(float)> tick) {
    scheduler()->schedule(std::move(tick), m_target, interval, keyFor(owner));
}

void EngineTickSource::stop(const void* owner) {
    scheduler()->unschedule(keyFor(owner), m_target);
}

// Start and stop find the same timer only when given the same pointer.
std::string EngineTickSource::keyFor(const void* owner) {
    char key[48];
    std::snprintf(key, sizeof key, "net.tick.%p", owner);
    return key;
}

}  // namespace net
