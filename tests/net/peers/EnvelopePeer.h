#pragma once

#include <sys/types.h>

#include <string>

/// The envelope-speaking test server (envelope_peer.py beside this file), started
/// on a free loopback port for the lifetime of this object.
class EnvelopePeer {
public:
    EnvelopePeer();
    ~EnvelopePeer();
    EnvelopePeer(const EnvelopePeer&) = delete;
    EnvelopePeer& operator=(const EnvelopePeer&) = delete;

    /// Returns true when the server runs and told its port.
    bool running() const { return m_port > 0; }
    /// Returns the URL of `path` ("/echo", "/silent", ...) on the server.
    std::string url(const std::string& path) const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
};
