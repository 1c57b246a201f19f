#pragma once

namespace net {

/// Events of an HTTP request, each with the parameter its callback receives.
enum HTTPNOTIFY {
    HTTP_NOTIFY_NONE = 0,      // never raised; parameter: none
    HTTP_NOTIFY_CLOSED = 1,    // the connection ended before the body was complete; null
    HTTP_NOTIFY_LENGTH = 2,    // the body length, announced once before data; int in the pointer
    HTTP_NOTIFY_COMPLETE = 3,  // the body is complete; null
    HTTP_NOTIFY_DATA = 4,      // a piece of the body; HTTP_PIECE*, valid only during the call
    HTTP_NOTIFY_ERROR = 6,     // connecting failed, or the response cannot be read; null
};

/// A piece of a response body, at most 8024 bytes, inside the client's receive buffer.
struct HTTP_PIECE {
    unsigned char* data;
    int len;
};

/// Receives the events of a request: the user data given with it, the event, its parameter.
typedef void (*HttpNotifyCallback)(void* userData, HTTPNOTIFY event, void* param);

}  // namespace net
