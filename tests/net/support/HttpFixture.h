#pragma once

#include <string>
#include <vector>

#include "tests/net/support/ServerScript.h"

namespace nettest {

/// One protocol case as data: the request the client makes, the request bytes the server expects
/// and the bytes it sends back (per connection), the events the client must raise, and, for a
/// case that netfetch is run against too, what netfetch must end with. The file holds one
/// directive a line; texts use the escapes \r \n \t \\ \xHH, and {port} stands for the
/// server's port:
///
///     get: /path [range start]       post: /path body       port: 80 (a fixed server port)
///     request: text (appended)       send: text (one write) send-pieces: N text (N-byte pieces)
///     fill: COUNT (pattern bytes)    pause: MS              close          reset (close by RST)
///     connection (the next connection's script begins)
///     later (the script of every connection after the ones above: a repeated request)
///     connections: N (the client's connections; the scripts above when not given)
///     events: length 5, data 5, complete                    body: text   body-fill: COUNT
///     netfetch-args: --timeout 0.2 (more arguments, split at blanks)
///     netfetch-partial: COUNT (FILE.tmp holds COUNT pattern bytes, and netfetch runs --resume)
///     netfetch-tmp-is-link (FILE.tmp is a link to another file, and netfetch runs --resume)
///     netfetch-exit: STATUS          netfetch-says: COUNT text (appears COUNT times)
///     netfetch-file: text (the saved file; the body when not given)
///     netfetch-file-fill: COUNT (the saved file is COUNT pattern bytes)
///     netfetch-tmp: COUNT (bytes left in FILE.tmp; none when not given)
///     netfetch-connections: N        netfetch-pauses: MS MS ... (least pause before each
///                                    connection after the first)
struct HttpFixture {
    std::string name;
    bool post = false;
    std::string path = "/";
    int rangeStart = 0;
    std::string postBody;
    unsigned short port = 0;  // 0: any free port
    std::vector<ServerScript> connections;
    ServerScript later;
    int clientConnections = -1;  // -1: one per script in `connections`
    std::string events;
    std::string body;

    struct Says {
        int count;
        std::string text;
    };
    int netfetchExit = -1;  // -1: netfetch is not run against the case
    std::vector<std::string> netfetchArgs;
    long long netfetchPartial = 0;
    bool netfetchTmpIsLink = false;
    std::vector<Says> netfetchSays;
    std::string netfetchFile;
    long long netfetchTmp = -1;    // -1: no FILE.tmp is left
    int netfetchConnections = -1;  // -1: not checked
    std::vector<int> netfetchPausesMs;

    /// Reads a fixture file; returns false and sets error when it cannot be read.
    bool load(const std::string& file, std::string& error);
    /// Returns the fixture with {port} replaced by port in every text.
    HttpFixture withPort(unsigned short port) const;
};

/// Returns the names (without ".txt") of the fixture files under fixtures/http, sorted.
std::vector<std::string> httpFixtureNames();
/// Returns the path of the named fixture file.
std::string httpFixturePath(const std::string& name);
/// Returns the pattern bytes that fill and body-fill stand for: 'a' to 'z' over and over.
std::string fillPattern(size_t count);
/// Turns the escapes \r \n \t \\ \xHH of a fixture text into their bytes.
std::string unescape(const std::string& text);

}  // namespace nettest
