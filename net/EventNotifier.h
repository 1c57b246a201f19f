#pragma once

#include <vector>

#include "net/IEventHandler.h"
#include "net/Singleton.h"

namespace net {

/// The process-wide registry of event handlers, reached through
/// Singleton<EventNotifier>::instance(). It takes no lock: register, remove and
/// notify on one thread (the engine's main thread).
class EventNotifier : public Singleton<EventNotifier> {
public:
    /// Adds handler at the end unless it is registered already; the caller keeps
    /// ownership and removes it before destroying it.
    void regEventHandler(IEventHandler* handler);
    /// Removes handler; does nothing when it is not registered.
    void unregEventHandler(IEventHandler* handler);
    /// Offers the event to the handlers in order of registration until one
    /// consumes it. A handler may register or remove handlers meanwhile: the walk
    /// goes on by position over the list as it stands, so a handler added during
    /// the walk is offered the event, and removing one at or before the current
    /// position makes the next one miss it.
    void notifyEvent(int event, void* data);

private:
    std::vector<IEventHandler*> m_handlers;
};

}  // namespace net
