#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/HttpClient.h"

namespace nettest {

/// Records the events of an HTTP request as text ("length 5, data 5, complete") and the body
/// bytes delivered:  client.setHandler(&HttpEventLog::callback, &log);
class HttpEventLog {
public:
    /// The callback to hand to the client, with the log as user data.
    static void callback(void* self, net::HTTPNOTIFY event, void* param);
    /// Appends a token of the test's own (an outcome, a marker).
    void add(const std::string& token) { m_events.push_back(token); }
    /// Returns the tokens so far, joined by ", ".
    std::string events() const;
    /// Returns the body bytes delivered so far.
    const std::string& body() const { return m_body; }
    /// Returns true once COMPLETE, ERROR or CLOSED has been raised.
    bool finished() const { return m_finished; }

    /// Called after each event is recorded, when set (a test may start a new request there).
    std::function<void(net::HTTPNOTIFY)> onEvent;

private:
    std::vector<std::string> m_events;
    std::string m_body;
    bool m_finished = false;
};

/// Calls client.update() until done() holds and then for graceMs more (to catch events that must
/// not come), or until timeoutMs have passed; returns whether done() came to hold.
bool driveUntil(net::HttpClient& client, const std::function<bool()>& done, int timeoutMs = 5000,
                int graceMs = 50);
/// Drives the client until the log has finished (see driveUntil).
bool driveUntilFinished(net::HttpClient& client, HttpEventLog& log, int timeoutMs = 5000,
                        int graceMs = 50);

}  // namespace nettest
