#pragma once

namespace net {

/// An observer of the EventNotifier's numbered events.
class IEventHandler {
public:
    /// Offered each event with its data (meaning set by whoever raises it);
    /// returns nonzero to consume it, so later handlers do not see it.
    virtual int handleEvent(int event, void* data) = 0;
    virtual ~IEventHandler() = default;
};

}  // namespace net
