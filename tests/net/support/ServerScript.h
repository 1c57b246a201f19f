#pragma once

#include <string>
#include <vector>

namespace nettest {

/// One thing the scripted server does on a connection, in order.
struct ScriptStep {
    enum class Kind { Send, Pause, Close, Reset };  // Reset: a close that sends RST
    Kind kind = Kind::Send;
    std::string bytes;  // Send: the exact bytes
    int pieceSize = 0;  // Send: written in pieces of this size with a short pause between (0: one)
    int pauseMs = 0;    // Pause: how long
};

/// What the scripted server does on one connection: it reads the request (head and a body of
/// its Content-Length), then plays the steps; without a Close or Reset step it then holds the
/// connection until the client closes it or the server stops.
struct ServerScript {
    std::string expectedRequest;  // not checked by the server: the test compares it
    std::vector<ScriptStep> steps;
};

}  // namespace nettest
