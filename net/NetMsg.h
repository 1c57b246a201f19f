#pragma once

namespace net {

/// One response, or one failure record in place of a response, of the message
/// channel. While queued it owns `data`; the copy handed to a handler is valid
/// only during the call.
struct NET_MSG {
    unsigned char reserved[8] = {};
    unsigned short number = 0;  // the response's number; for a failure, the failed request's
    unsigned short length = 0;  // payload bytes in `data`
    unsigned char reserved2[2] = {};
    short result = 0;  // 0 for a response, -1 for a failure record
    unsigned char* data = nullptr;
};

/// One enciphered envelope waiting to be posted; it owns `data`.
struct REQUEST_ITEM {
    unsigned short number = 0;
    unsigned char* data = nullptr;  // the whole envelope
    int size = 0;
};

}  // namespace net
