/*
 * Drives a message channel over real loopback sockets and checks what its handler receives:
 * replies, failures, their order and timing, and what remains after a clean or a shutdown.
 * Messages go in through sendMsg, and results are handed over when the tick source is advanced, so
 * a test has to tick before it can see a record. The URL path selects how the peer behaves, while
 * a closed port plays the unreachable server. Time-outs run on a clock moved by hand, so a long
 * wait costs little real time; the short sleeps give the channel's worker real time for its socket
 * work.
 */
#include "net/HttpMsg.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/ManualTickSource.h"
#include "tests/net/peers/EnvelopePeer.h"
#include "tests/net/support/ManualClock.h"

using namespace net;
using nettest::ManualClock;

namespace {

struct Record {
    unsigned short number;
    short result;
    std::string payload;
    std::thread::id thread;
};

class Recorder : public HttpMsgHandler {
public:
    void parse(NET_MSG* msg) override {
        // The payload is copied by its stated length, so zero bytes survive and the record does
        // not depend on the message buffer after parse returns.
        records.push_back({msg->number, msg->result,
                           std::string(reinterpret_cast<char*>(msg->data), msg->length),
                           std::this_thread::get_id()});
    }
    // No lock guards this vector: delivery is expected inside ticks.advance, on the test's own
    // thread, and the first test checks the recorded thread id for that.
    std::vector<Record> records;
};

std::string failurePayload() {
    // The explicit length 4 is needed because the text holds zero bytes; without it the string
    // would end after the first byte.
    return std::string("\x06\x00\x00\x00", 4);  // HTTP_NOTIFY_ERROR, little-endian
}

// A loopback port that nothing listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 from the zeroed address makes the kernel choose a free port, which getsockname then
    // reads back. Closing the socket without listen leaves the port refusing connections.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class HttpMsgTest : public ::testing::Test {
protected:
    HttpMsgTest() : channel(&ticks, &clock) { channel.setHandler(&recorder); }

    // Ticks the channel (and moves the manual clock by `clockStepMs` per tick) until
    // `count` records have arrived or 10 s of real time have passed.
    bool waitFor(size_t count, long long clockStepMs = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (recorder.records.size() < count && std::chrono::steady_clock::now() < deadline) {
            // The channel works in real time even when the clock is manual, so each round yields 5
            // ms before it moves the clock and ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            clock.advanceMs(clockStepMs);
            ticks.advance(0.1f);
        }
        return recorder.records.size() >= count;
    }

    void send(unsigned short number, const std::string& payload) {
        channel.sendMsg(number, payload.data(), static_cast<short>(payload.size()));
    }

    EnvelopePeer peer;
    ManualTickSource ticks;
    ManualClock clock;
    Recorder recorder;
    // Declared last, so it is destroyed first, while the recorder, clock and tick source it points
    // to still exist.
    HttpMsg channel;
};

}  // namespace

TEST_F(HttpMsgTest, ResponseArrivesOnTheMainThreadWithItsStatedLength) {
    ASSERT_TRUE(peer.running());
    channel.setUrl(peer.url("/echo").c_str());
    send(5, "hello");
    ASSERT_TRUE(waitFor(1));
    const Record& r = recorder.records[0];
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(r.result, 0);
    // The peer echoes the text and adds how many requests it had in flight and the request's
    // sequence number, so overlapping requests would show as inflight=2.
    EXPECT_EQ(r.payload, "re:hello|inflight=1|seq=1");
    EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST_F(HttpMsgTest, RequestsArePostedOneAfterTheOther) {
    ASSERT_TRUE(peer.running());
    channel.setUrl(peer.url("/slow").c_str());
    send(1, "first");
    // The reply adds "re:" (3 bytes) and the 17-byte tail, so it comes to kMaxPayload - 20 and
    // still fits one envelope.
    send(2, std::string(MsgEnvelope::kMaxPayload - 40, 'p'));
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(recorder.records[0].number, 1);
    EXPECT_EQ(recorder.records[0].payload, "re:first|inflight=1|seq=1");
    EXPECT_EQ(recorder.records[1].number, 2);
    const std::string tail = "|inflight=1|seq=2";  // a reply of two pieces
    const std::string& second = recorder.records[1].payload;
    EXPECT_EQ(second.substr(second.size() - tail.size()), tail);
}

TEST_F(HttpMsgTest, UnreachableServerFailsEachRequestOnce) {
    channel.setUrl(("http://127.0.0.1:" + std::to_string(closedPort()) + "/").c_str());
    send(7, "a");
    send(8, "b");
    send(9, "c");
    ASSERT_TRUE(waitFor(3));
    // Further ticks give a duplicate failure the chance to arrive; the count must stay at 3.
    ticks.advance(0.5f);
    ASSERT_EQ(recorder.records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.records[i].number, 7 + i) << "record " << i;
        EXPECT_EQ(recorder.records[i].result, -1) << "record " << i;
        EXPECT_EQ(recorder.records[i].payload, failurePayload()) << "record " << i;
    }
}

TEST_F(HttpMsgTest, AnswersThatAreNoEnvelopeFail) {
    ASSERT_TRUE(peer.running());
    const char* paths[] = {"/long", "/short", "/badlen", "/status"};
    for (const char* path : paths) {
        // Each path starts with an empty list, so records[0] belongs to the request just sent.
        recorder.records.clear();
        channel.setUrl(peer.url(path).c_str());
        send(40, "x");
        ASSERT_TRUE(waitFor(1)) << path;
        EXPECT_EQ(recorder.records[0].number, 40) << path;
        EXPECT_EQ(recorder.records[0].result, -1) << path;
        EXPECT_EQ(recorder.records[0].payload, failurePayload()) << path;
    }
}

TEST_F(HttpMsgTest, PayloadTooLongForAnEnvelopeFailsAtOnce) {
    channel.setUrl(("http://127.0.0.1:" + std::to_string(closedPort()) + "/").c_str());
    std::string payload(MsgEnvelope::kMaxPayload + 1, 'x');
    send(3, payload);
    // A negative length has to be refused like one that is too long, and reported after the
    // earlier failure.
    channel.sendMsg(4, "x", -1);
    ticks.advance(0.1f);  // no worker pass is needed for these
    ASSERT_EQ(recorder.records.size(), 2u);
    EXPECT_EQ(recorder.records[0].number, 3);
    EXPECT_EQ(recorder.records[1].number, 4);
    EXPECT_EQ(recorder.records[1].result, -1);
    EXPECT_EQ(recorder.records[1].payload, failurePayload());
}

TEST_F(HttpMsgTest, SilentServerFailsAfterTheAnswerTimeOut) {
    ASSERT_TRUE(peer.running());
    channel.setUrl(peer.url("/silent").c_str());
    send(11, "anyone?");
    // Each round moves the clock 250 ms for about 5 ms of real time.
    ASSERT_TRUE(waitFor(1, 250));
    EXPECT_GE(clock.elapsedMs(), HttpMsg::kAnswerTimeoutMs);
    // The 5000 ms of slack equals 20 clock steps, enough for the worker to notice the time-out a
    // few rounds late.
    EXPECT_LT(clock.elapsedMs(), HttpMsg::kAnswerTimeoutMs + 5000);
    EXPECT_EQ(recorder.records[0].number, 11);
    EXPECT_EQ(recorder.records[0].payload, failurePayload());
}

TEST_F(HttpMsgTest, StalledAnswerFailsAfterThePieceTimeOut) {
    ASSERT_TRUE(peer.running());
    channel.setUrl(peer.url("/stall").c_str());
    send(12, "then?");
    ASSERT_TRUE(waitFor(1, 250));
    // The first piece came at once, so the shorter time-out after it ends the request.
    EXPECT_GE(clock.elapsedMs(), HttpMsg::kPieceTimeoutMs);
    EXPECT_LT(clock.elapsedMs(), HttpMsg::kAnswerTimeoutMs);
    EXPECT_EQ(recorder.records[0].result, -1);
}

TEST_F(HttpMsgTest, ClosedConnectionFailsAfterTheTimeOut) {
    ASSERT_TRUE(peer.running());
    channel.setUrl(peer.url("/close").c_str());
    send(13, "bye");
    ASSERT_TRUE(waitFor(1, 250));
    // A close without an answer is not reported early: the failure still waits for the full answer
    // time-out.
    EXPECT_GE(clock.elapsedMs(), HttpMsg::kAnswerTimeoutMs);
    EXPECT_EQ(recorder.records[0].number, 13);
    EXPECT_EQ(recorder.records[0].result, -1);
}

TEST_F(HttpMsgTest, CleanFreesEverythingQueued) {
    channel.setUrl(("http://127.0.0.1:" + std::to_string(closedPort()) + "/").c_str());
    for (unsigned short n = 1; n <= 20; ++n) {
        send(n, "queued");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    channel.clean();  // some envelopes are still queued, some failures wait for delivery
    ticks.advance(0.1f);
    // The count after clean() is the baseline; only a request already under way may add to it.
    size_t delivered = recorder.records.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ticks.advance(0.1f);
    // At most the one request in flight during clean() can still answer.
    EXPECT_LE(recorder.records.size(), delivered + 1);
    EXPECT_LT(recorder.records.size(), 20u);
    send(30, "after");
    // The argument is evaluated before the wait begins, so this waits for one record more than
    // there are now.
    ASSERT_TRUE(waitFor(recorder.records.size() + 1));
    EXPECT_EQ(recorder.records.back().number, 30);
}

TEST(HttpMsgLifetimeTest, DestructorStopsTheWorkerWithARequestInFlight) {
    EnvelopePeer peer;
    ASSERT_TRUE(peer.running());
    ManualTickSource ticks;
    auto start = std::chrono::steady_clock::now();
    {
        HttpMsg channel(&ticks);
        channel.setUrl(peer.url("/silent").c_str());
        channel.sendMsg(1, "a", 1);
        channel.sendMsg(2, "b", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The channel holds one tick registration while it lives; its destructor has to remove it,
        // or a later advance would call into a dead object.
        EXPECT_EQ(ticks.count(), 1);
    }
    EXPECT_EQ(ticks.count(), 0) << "the delivery tick must be stopped";
    // The span covers the 50 ms sleep and the destructor, which therefore cannot sit out a long
    // wait for the silent server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
