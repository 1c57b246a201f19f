#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/support/ServerScript.h"

namespace nettest {

/// A small HTTP server on 127.0.0.1 for tests: it plays one script per connection, in the order
/// the connections arrive, and keeps every request it read.
///
///     ScriptedHttpServer server;                 // listens on a free port
///     server.play({script});                     // scripts may name server.port()
///     ... client requests http://127.0.0.1:<port>/ ...
///     EXPECT_EQ(script.expectedRequest, server.request(0));
class ScriptedHttpServer {
public:
    /// Listens on 127.0.0.1 at port (0: a free port); see listening().
    explicit ScriptedHttpServer(unsigned short port = 0);
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;
    /// Stops the server and waits for its thread.
    ~ScriptedHttpServer();

    /// Returns true when the listening socket could be made.
    bool listening() const { return m_listenFd >= 0; }
    /// Returns the port listened on.
    unsigned short port() const { return m_port; }
    /// Starts serving: connection i gets scripts[i]; later connections get `later` when it has
    /// steps, otherwise they are closed at once.
    void play(std::vector<ServerScript> scripts, ServerScript later = {});
    /// Returns the bytes read as the request of connection i ("" when there was none).
    std::string request(size_t i) const;
    /// Returns how many connections have been accepted.
    size_t connections() const;
    /// Returns when connection i was accepted.
    std::chrono::steady_clock::time_point acceptedAt(size_t i) const;
    /// Closes everything and ends the thread; called by the destructor.
    void stop();

private:
    void serve();
    void serveConnection(int fd, const ServerScript& script, size_t index);
    bool readRequest(int fd, size_t index);
    bool sendAll(int fd, const char* data, size_t len);
    bool pause(int ms);
    void holdUntilClosed(int fd);
    static void reset(int fd);

    int m_listenFd = -1;
    unsigned short m_port = 0;
    std::vector<ServerScript> m_scripts;
    ServerScript m_later;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;  // guards m_requests, m_acceptedAt and m_accepted
    std::vector<std::string> m_requests;
    std::vector<std::chrono::steady_clock::time_point> m_acceptedAt;
    size_t m_accepted = 0;
};

}  // namespace nettest
