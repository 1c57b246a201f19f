#pragma once

#include "net/NetMsg.h"

namespace net {

/// The owner of a message channel: receives each response or failure record on
/// the main thread.
class HttpMsgHandler {
public:
    virtual ~HttpMsgHandler() = default;
    /// Takes one record; it and its payload belong to the channel and are valid only
    /// during the call.
    virtual void parse(NET_MSG* msg) = 0;
};

}  // namespace net
