/*
 * Runs the HTTP client against a scripted server on this machine and compares the events, body,
 * status and failure that its owner sees, as well as the requests the server receives. The client
 * makes progress only while it is driven, so the tests set a handler, start a request and then
 * call update() or a driving helper until the expected state is reached. HttpEventLog turns the
 * callbacks into one line of text, which makes their order part of each comparison. Scripts are
 * handed to the server before the client starts.
 */
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/net/support/HttpEventLog.h"
#include "tests/net/support/HttpFixture.h"
#include "tests/net/support/ScriptedHttpServer.h"

using nettest::HttpEventLog;
using nettest::HttpFixture;
using nettest::ScriptedHttpServer;

namespace {

std::string localUrl(unsigned short port, const std::string& path) {
    return "http://127.0.0.1" + (port == 80 ? std::string() : ":" + std::to_string(port)) + path;
}

// Every protocol case under fixtures/http: the client's request byte for byte, and the events
// and body the owner sees for the server's exact bytes, pieces, pauses and closes.
class HttpFixtureTest : public testing::TestWithParam<std::string> {};

TEST_P(HttpFixtureTest, RequestAndEventsMatchTheFixture) {
    HttpFixture loaded;
    std::string error;
    ASSERT_TRUE(loaded.load(nettest::httpFixturePath(GetParam()), error)) << error;
    ScriptedHttpServer server(loaded.port);
    // Only a fixture that insists on a certain port may be skipped when another program holds it;
    // with port 0 a server that does not listen is a real failure.
    if (!server.listening() && loaded.port != 0) {
        GTEST_SKIP() << "port " << loaded.port << " is taken on this machine";
    }
    ASSERT_TRUE(server.listening());
    // The port is filled in only now, because one picked by the system is not known until the
    // server listens.
    HttpFixture fixture = loaded.withPort(server.port());
    server.play(fixture.connections, fixture.later);

    net::HttpClient client;
    HttpEventLog log;
    client.setHandler(&HttpEventLog::callback, &log);
    std::string url = localUrl(server.port(), fixture.path);
    if (fixture.post) {
        client.post(url.c_str(), fixture.postBody.data(),
                    static_cast<int>(fixture.postBody.size()));
    } else {
        client.get(url.c_str(), fixture.rangeStart);
    }
    // Waits for the connections as well as the last event, since the server runs beside the client
    // and may not have counted a connection when the client finishes.
    EXPECT_TRUE(nettest::driveUntil(client, [&] {
        return log.finished() &&
               server.connections() >= static_cast<size_t>(fixture.clientConnections);
    }));

    EXPECT_EQ(fixture.events, log.events());
    EXPECT_EQ(fixture.body, log.body());
    EXPECT_EQ(static_cast<size_t>(fixture.clientConnections), server.connections());
    for (size_t i = 0; i < server.connections(); ++i) {
        // Connections beyond the scripted ones are checked against the fixture's script for later
        // ones.
        const nettest::ServerScript& script =
            i < fixture.connections.size() ? fixture.connections[i] : fixture.later;
        EXPECT_EQ(script.expectedRequest, server.request(i)) << "connection " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Http, HttpFixtureTest, testing::ValuesIn(nettest::httpFixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The fixture's name becomes part of the test's name, so it may hold
                             // only letters, digits and underscores, and no two may be alike.
                             return info.param;
                         });

// URLs the client refuses before it connects anywhere, for GET and POST.
struct UrlCase {
    const char* name;
    std::string url;
    int rangeStart;
    const char* getEvents;   // raised at once by get
    const char* postEvents;  // raised at once by post
};

TEST(HttpClientTest, UnusableUrlsAreRefusedAtOnce) {
    const std::string path255(255 - 17, 'p');
    const UrlCase cases[] = {
        {"no scheme", "ftp://127.0.0.1/x", 0, "error", ""},
        {"no slash after host", "http://127.0.0.1", 0, "error", ""},
        {"empty host", "http:///x", 0, "error", ""},
        {"URL of 256", "http://127.0.0.1/" + path255 + "p", 0, "error", "error"},
        {"host part of 128", "http://" + std::string(128, '1') + "/x", 0, "error", "error"},
        {"port not a number", "http://127.0.0.1:8o/x", 0, "error", "error"},
        {"port too large", "http://127.0.0.1:65536/x", 0, "error", "error"},
        {"port 0", "http://127.0.0.1:0/x", 0, "error", "error"},
        {"negative range start", "http://127.0.0.1:1/x", -1, "error", ""},
        {"URL of 255 is fine", "http://127.0.0.1/" + path255, 0, "", ""},
        {"host part of 127 is fine", "http://" + std::string(127, '1') + "/x", 0, "", ""},
    };
    for (const UrlCase& c : cases) {
        // A new client for each case, so that an earlier refusal cannot show up in failure().
        net::HttpClient client;
        HttpEventLog getLog;
        client.setHandler(&HttpEventLog::callback, &getLog);
        client.get(c.url.c_str(), c.rangeStart);
        EXPECT_EQ(c.getEvents, getLog.events()) << c.name;
        EXPECT_EQ(client.failure().kind,
                  *c.getEvents ? net::Failure::Kind::BadUrl : net::Failure::Kind::None)
            << c.name;
        HttpEventLog postLog;
        // A second log takes over before the post, so events of the get cannot be mistaken for
        // those of the post.
        client.setHandler(&HttpEventLog::callback, &postLog);
        // A post takes no range start, so the case with the negative one applies to get alone.
        if (c.rangeStart == 0) {
            client.post(c.url.c_str(), "a=1", 3);
            EXPECT_EQ(c.postEvents, postLog.events()) << c.name;
        }
        // Ends a request that an accepted URL left open while both logs still exist; they are
        // declared after the client and so are destroyed before it.
        client.close();
    }
}

TEST(HttpClientTest, DottedHostThatIsNoAddressFailsInTheNextUpdate) {
    // One part too large, one part too few and one too many. All pass the URL check in get(), so
    // the error comes only with the first update().
    for (const char* url : {"http://999.1.1.1/x", "http://1.2.3/x", "http://1.1.1.1.1/x"}) {
        net::HttpClient client;
        HttpEventLog log;
        client.setHandler(&HttpEventLog::callback, &log);
        client.get(url, 0);
        EXPECT_EQ("", log.events()) << url;
        client.update(0);
        EXPECT_EQ("error", log.events()) << url;
        EXPECT_EQ(client.failure().kind, net::Failure::Kind::NoSuchHost) << url;
    }
}

TEST(HttpClientTest, RefusedConnectionIsAnError) {
    unsigned short closedPort = 0;
    {
        ScriptedHttpServer gone;  // its port is free again once it is destroyed
        closedPort = gone.port();
    }
    net::HttpClient client;
    HttpEventLog log;
    client.setHandler(&HttpEventLog::callback, &log);
    client.get(localUrl(closedPort, "/x").c_str(), 0);
    EXPECT_TRUE(nettest::driveUntilFinished(client, log));
    EXPECT_EQ("error", log.events());
    EXPECT_EQ(client.failure().kind, net::Failure::Kind::ConnectFailed);
    // The failure carries the system's error number, which tells a refusal from other ways a
    // connection can fail.
    EXPECT_EQ(client.failure().code, ECONNREFUSED);
}

// Builds a script with a single step that sends all the bytes in one go.
nettest::ServerScript answer(const std::string& bytes) {
    nettest::ServerScript script;
    script.steps.push_back(nettest::ScriptStep{nettest::ScriptStep::Kind::Send, bytes, 0, 0});
    return script;
}

TEST(HttpClientTest, StatusCodeTellsPartialFromWholeBody) {
    ScriptedHttpServer server;
    // The partial answer has no Content-Length, so its length comes from the range: bytes 5 to 9
    // are 9 - 5 + 1 = 5.
    server.play({answer("HTTP/1.1 206 Partial\r\nContent-Range: bytes 5-9/10\r\n\r\n56789"),
                 answer("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789")});
    net::HttpClient client;
    EXPECT_EQ(0, client.getStatusCode());
    // Both requests go through the same client, so the second also shows that the status code of
    // the first is replaced.
    for (int expected : {206, 200}) {
        HttpEventLog log;
        client.setHandler(&HttpEventLog::callback, &log);
        client.get(localUrl(server.port(), "/r").c_str(), 5);
        EXPECT_TRUE(nettest::driveUntilFinished(client, log));
        EXPECT_EQ(expected, client.getStatusCode());
        // A 200 to a ranged request carries the whole resource, and says how long it is.
        EXPECT_EQ(expected == 206 ? "length 5, data 5, complete" : "length 10, data 10, complete",
                  log.events());
    }
}

TEST(HttpClientTest, HostNameIsResolvedBeforeTheRequest) {
    ScriptedHttpServer server;
    server.play({answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});
    net::HttpClient client;
    HttpEventLog log;
    client.setHandler(&HttpEventLog::callback, &log);
    std::string url = "http://localhost:" + std::to_string(server.port()) + "/named";
    client.get(url.c_str(), 0);
    EXPECT_TRUE(nettest::driveUntilFinished(client, log));
    EXPECT_EQ("length 2, data 2, complete", log.events());
    // A find result of 0 means that the request starts with this text. The Host header keeps the
    // name from the URL and not the address it resolved to.
    EXPECT_EQ(0u, server.request(0).find("GET /named HTTP/1.1\r\nHost: localhost:"));
}

TEST(HttpClientTest, OwnerCanStartTheNextRequestFromTheCompleteEvent) {
    ScriptedHttpServer server;
    server.play({answer("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\none"),
                 answer("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\ntwo")});
    net::HttpClient client;
    HttpEventLog log;
    client.setHandler(&HttpEventLog::callback, &log);
    std::string second = localUrl(server.port(), "/second");
    // The second request ends with a complete event too; without this flag, that event would start
    // a third.
    bool started = false;
    log.onEvent = [&](net::HTTPNOTIFY event) {
        if (event == net::HTTP_NOTIFY_COMPLETE && !started) {
            started = true;
            client.get(second.c_str(), 0);
        }
    };
    client.get(localUrl(server.port(), "/first").c_str(), 0);
    // The first complete event is not the end here, so the wait is for both bodies and both
    // connections.
    EXPECT_TRUE(nettest::driveUntil(
        client, [&] { return server.connections() == 2 && log.body() == "onetwo"; }));
    EXPECT_EQ("length 3, data 3, complete, length 3, data 3, complete", log.events());
    EXPECT_EQ(0u, server.request(1).find("GET /second HTTP/1.1\r\n"));
}

TEST(HttpClientTest, CloseFromADataEventEndsTheRequestQuietly) {
    ScriptedHttpServer server;
    server.play(
        {answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                "3\r\none\r\n3\r\ntwo\r\n0\r\n\r\n")});
    net::HttpClient client;
    HttpEventLog log;
    client.setHandler(&HttpEventLog::callback, &log);
    // Closing inside the callback has to stop delivery at once: the second chunk is in the same
    // bytes from the server, yet neither its data nor a complete event may follow.
    log.onEvent = [&](net::HTTPNOTIFY event) {
        if (event == net::HTTP_NOTIFY_DATA) {
            client.close();
        }
    };
    client.get(localUrl(server.port(), "/c").c_str(), 0);
    nettest::driveUntil(
        client, [&] { return !log.body().empty(); }, 5000, 100);
    // A chunked answer does not state its size in advance, and the length event reports 0 for it.
    EXPECT_EQ("length 0, data 3", log.events());
}

}  // namespace
