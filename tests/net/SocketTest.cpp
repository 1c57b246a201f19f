/*
 * Drives the non-blocking socket against real loopback connections and checks the events it
 * reports. A recording handler turns each callback into a short text, so a test can compare the
 * whole history with one string. Results reach the handler mostly through update(), which the
 * tests call themselves, either once or in a loop until enough events have come. Log lines and a
 * manual clock show what the events alone cannot, such as whether a socket was created or when a
 * timeout falls due.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/support/LogCapture.h"
#include "tests/net/support/ManualClock.h"

namespace {

// A name that the resolver refuses on this machine, without asking any name server: its first
// label is longer than 63 characters.
const std::string kUnresolvable = std::string(64, 'a') + ".invalid";

class RecordingHandler : public net::ISocketEventHandler {
public:
    int onReceive(unsigned char* data, int len) override {
        // The data has no terminating zero, so the text is built from the pointer and the length.
        events.push_back("offer " + std::string(reinterpret_cast<char*>(data), len));
        return consume ? consume(len) : len;
    }
    void onConnect(bool ok) override { events.push_back(ok ? "connect ok" : "connect failed"); }
    void onClose() override { events.push_back("close"); }

    std::string joined() const {
        std::string text;
        for (const std::string& e : events) {
            text += (text.empty() ? "" : ", ") + e;
        }
        return text;
    }

    // Returning less than len leaves the rest with the socket, which is how the buffer tests hold
    // bytes back.
    std::function<int(int)> consume;  // how many of len bytes to take; all when unset
    std::vector<std::string> events;
};

// A loopback listener that accepts only when asked.
class Listener {
public:
    explicit Listener(int backlog = 16) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system pick a free port; getsockname then reads the chosen number back
        // for port().
        sockaddr_in address = loopback(0);
        socklen_t size = sizeof(address);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), size);
        listen(m_fd, backlog);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() {
        for (int fd : m_accepted) {
            close(fd);
        }
        close(m_fd);
    }
    static sockaddr_in loopback(unsigned short port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    unsigned short port() const { return m_port; }
    // True when a connection waits to be accepted within ms.
    bool pending(int ms) const {
        pollfd entry = {m_fd, POLLIN, 0};
        return poll(&entry, 1, ms) > 0;
    }
    // This blocks until a connection arrives, so call it only after one has been started. The
    // destructor closes the descriptor it returns.
    int accept() {
        int fd = ::accept(m_fd, nullptr, nullptr);
        m_accepted.push_back(fd);
        return fd;
    }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
    std::vector<int> m_accepted;
};

// Updates the socket until the handler has recorded count events or a second has passed.
void updateUntil(net::Socket& socket, const RecordingHandler& handler, size_t count) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (handler.events.size() < count && std::chrono::steady_clock::now() < end) {
        socket.update();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool loggedPrefix(const nettest::LogCapture& log, const std::string& prefix) {
    for (const std::string& line : log.lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// A socket already connected to its peer. Members are destroyed in reverse order, so the socket
// goes before the handler it points to. Since the constructor waits for the first event, each
// history starts with "connect ok".
struct Connected {
    Listener listener;
    RecordingHandler handler;
    net::Socket socket;
    int peer = -1;

    Connected() {
        socket.setHandler(&handler);
        socket.connect("127.0.0.1", listener.port());
        updateUntil(socket, handler, 1);
        peer = listener.accept();
    }
    void peerSends(const std::string& bytes) {
        ::send(peer, bytes.data(), bytes.size(), 0);
        // The pause lets the bytes arrive, so that the next single update() finds them all.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

TEST(SocketTest, IsIpAcceptsDigitsAndFullStopsOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},  {"", true},         {"999.1.1.1", true}, {"1.2.3", true},
        {"localhost", false}, {"1.2.3.a", false}, {" 1.2.3.4", false}, {"1:2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, net::Socket::isIP(c.first)) << '"' << c.first << '"';
    }
}

TEST(SocketTest, DottedAddressConnectsAtOnce) {
    Listener listener;
    RecordingHandler handler;
    net::Socket socket;
    socket.setHandler(&handler);
    socket.connect("127.0.0.1", listener.port());
    EXPECT_TRUE(listener.pending(1000)) << "the connection starts inside connect()";
    // The attempt has started, but its outcome is reported by update() and not from inside
    // connect().
    EXPECT_TRUE(handler.events.empty());
    updateUntil(socket, handler, 1);
    EXPECT_EQ("connect ok", handler.joined());
    EXPECT_TRUE(socket.isConnected());
}

TEST(SocketTest, NameResolvesOnTheResolverThreadAndConnectsInALaterUpdate) {
    nettest::LogCapture log;
    Listener listener;
    RecordingHandler handler;
    net::Socket socket;
    socket.setHandler(&handler);
    socket.connect("localhost", listener.port());
    // Even a finished lookup must wait for update(), which has not been called yet, so nothing may
    // reach the listener.
    EXPECT_FALSE(listener.pending(100)) << "no connection before an update has seen the address";
    updateUntil(socket, handler, 1);
    EXPECT_EQ("connect ok", handler.joined());
    EXPECT_TRUE(listener.pending(0));
    EXPECT_TRUE(log.contains("解析域名...localhost"));
    EXPECT_TRUE(log.contains("解析域名成功..."));
    EXPECT_TRUE(
        log.contains("连接服务器, host = 127.0.0.1, port = " + std::to_string(listener.port())));
}

TEST(SocketTest, UnresolvableNameFailsWithoutCreatingASocket) {
    nettest::LogCapture log;
    RecordingHandler handler;
    net::Socket socket;
    socket.setHandler(&handler);
    socket.connect(kUnresolvable.c_str(), 80);
    updateUntil(socket, handler, 1);
    EXPECT_EQ("connect failed", handler.joined());
    EXPECT_EQ(socket.failure().kind, net::Failure::Kind::NoSuchHost);
    EXPECT_TRUE(log.contains("解析域名错误..."));
    // The socket logs this prefix when it creates a descriptor, so its absence shows that the
    // attempt ended before that step.
    EXPECT_FALSE(loggedPrefix(log, "m_socket = "));
}

TEST(SocketTest, SecondResolutionWhileOneIsPendingFails) {
    Listener listener;
    RecordingHandler first, second;
    net::Socket a, b;
    a.setHandler(&first);
    b.setHandler(&second);
    a.connect("localhost", listener.port());
    b.connect("localhost", listener.port());
    // Socket a has not been updated, so its lookup still occupies the resolver that both sockets
    // share, and b is turned away with EBUSY.
    b.update();
    EXPECT_EQ("connect failed", second.joined());
    EXPECT_EQ(b.failure().kind, net::Failure::Kind::ConnectFailed);
    EXPECT_EQ(b.failure().code, EBUSY);
    updateUntil(a, first, 1);
    EXPECT_EQ("connect ok", first.joined());
    // The resolver is free again once the first resolution has been taken.
    b.connect("localhost", listener.port());
    // The wait is for two events because the handler still holds the earlier "connect failed".
    updateUntil(b, second, 2);
    EXPECT_EQ("connect failed, connect ok", second.joined());
}

TEST(SocketTest, DottedTextThatIsNoAddressFailsInTheNextUpdateWithoutASocket) {
    // Each of these passes isIP, so it is treated as an address and not looked up as a name, yet
    // none converts to a valid address.
    for (const char* host : {"", "999.1.1.1", "1.2.3", "1..2.3"}) {
        nettest::LogCapture log;
        RecordingHandler handler;
        net::Socket socket;
        socket.setHandler(&handler);
        socket.connect(host, 80);
        EXPECT_TRUE(handler.events.empty()) << '"' << host << '"';
        socket.update();
        EXPECT_EQ("connect failed", handler.joined()) << '"' << host << '"';
        EXPECT_EQ(socket.failure().kind, net::Failure::Kind::NoSuchHost) << '"' << host << '"';
        EXPECT_FALSE(loggedPrefix(log, "m_socket = ")) << '"' << host << '"';
    }
}

TEST(SocketTest, RefusedConnectionFails) {
    unsigned short port = 0;
    {
        // Leaving the block closes the listener, which leaves a port number where nobody listens
        // and a connection is refused.
        Listener gone;
        port = gone.port();
    }
    RecordingHandler handler;
    net::Socket socket;
    socket.setHandler(&handler);
    socket.connect("127.0.0.1", port);
    updateUntil(socket, handler, 1);
    EXPECT_EQ("connect failed", handler.joined());
    EXPECT_FALSE(socket.isConnected());
    EXPECT_EQ(socket.failure().kind, net::Failure::Kind::ConnectFailed);
    EXPECT_EQ(socket.failure().code, ECONNREFUSED);
    socket.connect("127.0.0.1", port);
    // The failure of the last attempt stays readable until the next connect() clears it.
    EXPECT_EQ(socket.failure().kind, net::Failure::Kind::None) << "a new attempt starts clean";
}

// Fills the accept queue of a listener that never accepts, so that a further connection attempt
// hangs; returns the connections made.
std::vector<int> fillBacklog(const Listener& listener) {
    std::vector<int> fillers;
    for (int i = 0; i < 16; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        net::setNonblocking(fd);
        sockaddr_in address = Listener::loopback(listener.port());
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        pollfd entry = {fd, POLLOUT, 0};
        bool done = poll(&entry, 1, 200) > 0;
        // Stored before the check, so that the hanging descriptor is returned as well and the
        // caller closes it with the others.
        fillers.push_back(fd);
        if (!done) {
            break;  // this one hangs: the queue is full
        }
    }
    return fillers;
}

TEST(SocketTest, ConnectTimesOutAfter15000ms) {
    // The smallest backlog fills after very few connections, well within the limit of 16 attempts
    // in fillBacklog.
    Listener listener(0);
    std::vector<int> fillers = fillBacklog(listener);
    nettest::LogCapture log;
    nettest::ManualClock clock;
    RecordingHandler handler;
    net::Socket socket;
    socket.setHandler(&handler);
    socket.setClock(&clock);
    socket.connect("127.0.0.1", listener.port());
    // The manual clock stands still here, so no number of updates may bring the timeout closer.
    for (int i = 0; i < 20; ++i) {
        socket.update();
    }
    clock.advanceMs(15000);
    socket.update();
    EXPECT_TRUE(handler.events.empty()) << "15000 ms is not yet more than 15000 ms";
    clock.advanceMs(1);
    socket.update();
    EXPECT_EQ("connect failed", handler.joined());
    EXPECT_EQ(socket.failure().code, ETIMEDOUT);
    EXPECT_TRUE(log.contains("连接服务器超时"));
    EXPECT_TRUE(log.contains("连接服务器失败"));
    for (int fd : fillers) {
        close(fd);
    }
}

TEST(SocketTest, PartlyConsumedBytesStayAtTheBufferStart) {
    Connected c;
    // Takes three bytes at a time, and nothing when fewer are held.
    c.handler.consume = [](int len) { return len >= 3 ? 3 : 0; };
    c.peerSends("abcdefgh");
    c.socket.update();
    c.peerSends("ij");
    c.socket.update();
    EXPECT_EQ("connect ok, offer abcdefgh, offer defgh, offer gh, offer ghij, offer j",
              c.handler.joined());
}

TEST(SocketTest, FullBufferReceivesNothingUntilTheHandlerConsumes) {
    nettest::LogCapture log;
    Connected c;
    c.handler.consume = [](int) { return 0; };
    // The peer sends 100 bytes more than fit, so the first update fills the buffer and the second
    // has no room to receive into.
    c.peerSends(std::string(net::Socket::kBufferSize + 100, 'x'));
    c.socket.update();
    c.socket.update();
    EXPECT_TRUE(log.contains("recv buffer full!"));
    // The second update must not offer the same bytes again, so only the connection and one offer
    // are recorded.
    ASSERT_EQ(2u, c.handler.events.size());
    // The text "offer " accounts for the 6, so the single offer carried exactly one full buffer.
    EXPECT_EQ(6u + net::Socket::kBufferSize, c.handler.events[1].size());
}

TEST(SocketTest, NewConnectionNeverSeesBytesOfTheOldOne) {
    Connected c;
    c.handler.consume = [](int) { return 0; };
    c.peerSends("stale");
    c.socket.update();
    // Connecting again without closing first must drop the five unread bytes, or they would be
    // offered in front of "new".
    c.socket.connect("127.0.0.1", c.listener.port());
    updateUntil(c.socket, c.handler, 3);
    int peer = c.listener.accept();
    ::send(peer, "new", 3, 0);
    updateUntil(c.socket, c.handler, 4);
    EXPECT_EQ("connect ok, offer stale, connect ok, offer new", c.handler.joined());
}

TEST(SocketTest, PeerCloseIsReportedOnce) {
    nettest::LogCapture log;
    Connected c;
    close(c.peer);
    updateUntil(c.socket, c.handler, 2);
    // One more update after the close shows that the event is not repeated.
    c.socket.update();
    EXPECT_EQ("connect ok, close", c.handler.joined());
    EXPECT_TRUE(log.contains("closed by server"));
    EXPECT_FALSE(c.socket.isConnected());
}

TEST(SocketTest, SendReachesThePeerAndSendWithoutSocketDoesNothing) {
    net::Socket idle;
    unsigned char byte = 'x';
    idle.send(&byte, 1);  // nothing open: no event, no crash

    Connected c;
    unsigned char hello[] = {'h', 'i'};
    c.socket.send(hello, 2);
    char got[2] = {};
    EXPECT_EQ(2, recv(c.peer, got, 2, 0));
    EXPECT_EQ("hi", std::string(got, 2));
}

TEST(SocketTest, FailedSendClosesTheSocketAndReportsOnClose) {
    nettest::LogCapture log;
    Connected c;
    linger reset = {1, 0};  // the peer answers with a reset, so the next send fails at once
    setsockopt(c.peer, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    close(c.peer);
    // The reset has to arrive before the send, or the send could still succeed.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    unsigned char hello[] = {'h', 'i'};
    c.socket.send(hello, 2);
    // No update() runs after the peer has closed, so this event comes from send() itself. Callers
    // must expect onClose while they are inside send().
    EXPECT_EQ("connect ok, close", c.handler.joined());
    EXPECT_TRUE(log.contains("send() error，len=2, nRet=-1"));
    EXPECT_FALSE(c.socket.isConnected());
}

}  // namespace
