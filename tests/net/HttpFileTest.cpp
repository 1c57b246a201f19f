/*
 * Runs an HttpFile against local HTTP servers over real sockets, while the time it sees comes from
 * a tick source and a clock that the fixture moves by hand. The fixture gives each test its own
 * folder, records the events the downloader sends and notes the size of the temporary file at each
 * one. A test scripts the server's answers first, starts the download, waits with tickUntil for an
 * event or a connection, and only then lets watchdog time pass with silence. The results are read
 * from the events, the text of the requests the server received, and the files left in the folder.
 */
#include "net/HttpFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/ManualTickSource.h"
#include "tests/net/support/ManualClock.h"
#include "tests/net/support/NginxServer.h"
#include "tests/net/support/ScriptedHttpServer.h"
#include "tests/net/support/Sha256.h"

using namespace net;
using nettest::ManualClock;
using nettest::NginxServer;
using nettest::ScriptedHttpServer;
using nettest::ScriptStep;
using nettest::ServerScript;
namespace fs = std::filesystem;

namespace {

// The same count and seed give the same bytes on each run. Content without a repeating pattern
// makes a part written twice, or at the wrong offset, change the hash.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// A file that cannot be opened reads as an empty string, so a missing target shows up as a failed
// comparison and not as an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Comparing digests keeps the message of a failed check to two short strings, where the contents
// themselves may be megabytes.
std::string sha(const std::string& bytes) {
    return nettest::Sha256::of(bytes.data(), bytes.size());
}

// Leaves kind at the default of ScriptStep, unlike pause, which must set it.
ScriptStep send(const std::string& bytes) {
    ScriptStep step;
    step.bytes = bytes;
    return step;
}

ScriptStep pause(int ms) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Pause;
    step.pauseMs = ms;
    return step;
}

// A first answer that delivers exactly `bytes` as one chunk and then falls silent.
ServerScript chunkThenSilence(const std::string& bytes) {
    // The size line is hexadecimal: 5000 bytes give "1388" and CR LF. With the final NUL, 16 bytes
    // have room for 13 digits.
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    // No zero chunk follows and no total is announced, so the client has these bytes but can tell
    // neither that the body is over nor how long the file is.
    return {"",
            {send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) +
                  bytes + "\r\n")}};
}

// The Content-Length line is put right after fields, so fields must be empty or end in CR LF. The
// length is that of this body alone: a 206 for the last 1000 of 6000 bytes says 1000 here, and the
// total has to come from a Content-Range in fields.
ServerScript answer(const std::string& status, const std::string& fields, const std::string& body) {
    return {"",
            {send("HTTP/1.1 " + status + "\r\n" + fields +
                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)}};
}

// One callback as it was at that moment. The file's size has to be taken then, because a later
// look would find it grown or renamed.
struct Event {
    HTTP_FILE_EVENT event;
    // The callback's pointer argument read as a plain number, such as a byte count; it is not
    // followed as an address.
    int param;
    long long tmpBytes;  // the size of the temporary file as the event came (-1: none)
};

// Holds one downloader with the time sources it runs on. Two kinds of time are kept apart: ticks
// drive the downloader's work, and clock feeds its watchdog. Neither moves unless a test moves it,
// so the time limits can be checked to the millisecond while the servers run in real time.
class HttpFileTest : public ::testing::Test {
protected:
    HttpFileTest() : file(&ticks, &clock) {
        // The process id separates test programs running at once, and the counter separates the
        // tests inside one program.
        dir = fs::temp_directory_path() /
              ("httpfile-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        target = (dir / "got.bin").string();
        file.setHandler(&HttpFileTest::onEvent, this);
    }
    // The folder goes while the member file still exists, since members are destroyed after this
    // body. On POSIX systems an open file can be unlinked, so a download left running does not
    // hinder it.
    ~HttpFileTest() override { fs::remove_all(dir); }

    // Static because the handler is a plain function with a context pointer; self is the fixture
    // given to setHandler.
    static void onEvent(void* self, HTTP_FILE_EVENT event, void* param) {
        HttpFileTest& test = *static_cast<HttpFileTest*>(self);
        std::error_code error;
        // The overload with an error code does not throw, which matters inside a callback: before
        // the file is made, or after it is renamed, there is no .tmp to measure.
        auto size = fs::file_size(test.target + ".tmp", error);
        test.events.push_back({event, static_cast<int>(reinterpret_cast<intptr_t>(param)),
                               error ? -1 : static_cast<long long>(size)});
        // Called after the event is stored, so a hook finds it in events. Hooks call back into
        // file from here, so the downloader is re-entered during its own callback.
        if (test.onEventHook) {
            test.onEventHook(event);
        }
    }

    // A negative param matches whatever value the event carried. The search covers everything
    // since events was last cleared, so an event from an earlier request still counts after a
    // repeat.
    bool has(HTTP_FILE_EVENT event, int param = -1) const {
        for (const Event& e : events) {
            if (e.event == event && (param < 0 || e.param == param)) {
                return true;
            }
        }
        return false;
    }

    // Returns the value of the latest such event, or -1 if there was none. After a restart this is
    // the value of the new attempt.
    int lastParam(HTTP_FILE_EVENT event) const {
        int value = -1;
        for (const Event& e : events) {
            if (e.event == event) {
                value = e.param;
            }
        }
        return value;
    }

    // Ticks (real time passing too, for the servers) until `done` holds or 20 s have passed.
    bool tickUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first tick, so if it already holds nothing moves.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Gives the server threads real time to answer. Only ticks advances in this loop and
            // clock stands still, so a long wait uses up none of the watchdog's limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ticks.advance(0.1f);
        }
        // Asked once more so that the effect of the last tick counts; false means the time ran
        // out.
        return done();
    }

    // Lets `ms` of watchdog time pass in one step and ticks once.
    void silence(int ms) {
        // The clock has to move before the tick, because it is during the tick that the downloader
        // looks at how long the silence has lasted.
        clock.advanceMs(ms);
        ticks.advance(0.1f);
    }

    // The order of a directory listing is unspecified. The callers expect no name or a single one;
    // a test expecting more would have to sort them.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Shared by the fixture objects of the whole program, as each test gets a new one.
    static inline int counter = 0;
    std::function<void(HTTP_FILE_EVENT)> onEventHook;  // runs after each event is recorded
    fs::path dir;
    std::string target;
    // ticks and clock must stay declared above file: its constructor is given their addresses, and
    // in this order they are built before it and destroyed after it.
    ManualTickSource ticks;
    ManualClock clock;
    HttpFile file;
    std::vector<Event> events;
};

}  // namespace

TEST_F(HttpFileTest, FinishedDownloadFromNginxIsOneIdenticalFile) {
    NginxServer nginx;
    // 3145745 bytes are 392 pieces of 8024 and a rest of 337, so the end of the file arrives as a
    // short piece.
    std::string content = randomBytes(3 * 1024 * 1024 + 17, 1);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the server starts.
    std::ofstream(nginx.docRoot() + "/big.bin", std::ios::binary) << content;
    ASSERT_TRUE(nginx.start()) << nginx.lastError();

    file.download(nginx.url("/big.bin").c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    // The temporary name must be gone, not merely joined by the final one.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"got.bin"});
    EXPECT_EQ(sha(readFile(target)), sha(content));
    EXPECT_EQ(lastParam(HTTP_FILE_SIZE), static_cast<int>(content.size()));
    EXPECT_EQ(lastParam(HTTP_FILE_PROGRESS), static_cast<int>(content.size()));
    EXPECT_FALSE(file.downloading());
    EXPECT_FALSE(has(HTTP_FILE_FAILED));
    // Progress counts only what is in the file: an owner may look at it then.
    for (const Event& e : events) {
        if (e.event == HTTP_FILE_PROGRESS) {
            // Bytes still sitting in a write buffer would make the file smaller than the reported
            // count.
            EXPECT_EQ(e.tmpBytes, e.param);
        }
    }
}

// The server sends 5000 of 6000 bytes and goes silent. The second request must ask for the rest,
// and the two parts must join without a gap or an overlap.
TEST_F(HttpFileTest, StallWithResumeAsksForTheMissingBytesAfterTenSeconds) {
    std::string content = randomBytes(6000, 2);
    ScriptedHttpServer server;
    // The scripts serve the connections in turn. Both ends of a Content-Range are inclusive:
    // 5000-5999 is 1000 bytes.
    server.play({chunkThenSilence(content.substr(0, 5000)),
                 answer("206 Partial Content", "Content-Range: bytes 5000-5999/6000\r\n",
                        content.substr(5000))});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.download(url.c_str(), target.c_str(), true);
    // The silence may begin only after this piece is in the file. Earlier, the longer limit for a
    // first piece would still apply and there would be nothing to resume.
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, 5000); }));

    silence(HttpFile::kNextPieceTimeoutMs);  // not yet more than 10 s
    // Real time for a repeat sent too early to reach the server, so that the count below would
    // show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.connections(), 1u);
    // One more millisecond takes the silence past the limit, which itself is still allowed.
    silence(1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));

    // The line ends on both sides pin the complete header line, so a value such as 5000-5999 would
    // not match.
    EXPECT_NE(server.request(1).find("\r\nRange: bytes=5000-\r\n"), std::string::npos)
        << server.request(1);
    // The size reported is that of the whole file, not of the 1000 bytes in the second answer.
    EXPECT_EQ(lastParam(HTTP_FILE_SIZE), 6000);
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

TEST_F(HttpFileTest, StallWithoutResumeStartsAgainFromByteZero) {
    std::string content = randomBytes(6000, 3);
    ScriptedHttpServer server;
    server.play({chunkThenSilence(content.substr(0, 5000)), answer("200 OK", "", content)});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.download(url.c_str(), target.c_str(), false);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, 5000); }));
    silence(HttpFile::kNextPieceTimeoutMs + 1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));

    // Without resume the 5000 bytes already held are given up. Had they stayed in front of the new
    // answer, the hash below would differ.
    EXPECT_EQ(server.request(1).find("Range:"), std::string::npos) << server.request(1);
    EXPECT_EQ(lastParam(HTTP_FILE_SIZE), 6000);
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

// A server is free to answer a range request with 200 and the whole file. Appending that body
// would give 11000 bytes, so the downloader has to drop the 5000 it holds and write from the
// start.
TEST_F(HttpFileTest, ServerIgnoringTheRangeRestartsTheFile) {
    std::string content = randomBytes(6000, 4);
    ScriptedHttpServer server;
    server.play({chunkThenSilence(content.substr(0, 5000)), answer("200 OK", "", content)});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.download(url.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, 5000); }));
    silence(HttpFile::kNextPieceTimeoutMs + 1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));

    EXPECT_NE(server.request(1).find("Range: bytes=5000-"), std::string::npos);
    EXPECT_EQ(lastParam(HTTP_FILE_SIZE), 6000);
    // The count starts again with the file: it ends at 6000, not at 11000.
    EXPECT_EQ(lastParam(HTTP_FILE_PROGRESS), 6000);
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

TEST_F(HttpFileTest, FirstPieceMayTakeSixtySeconds) {
    ScriptedHttpServer server;
    // A script without steps takes the connection and sends nothing.
    server.play({{"", {}}, answer("200 OK", "", "late but whole")});  // first: no word
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.download(url.c_str(), target.c_str(), true);
    // The request must be under way before the clock jumps, or the test would not measure silence
    // on an open connection.
    ASSERT_TRUE(tickUntil([&] { return server.connections() == 1; }));
    silence(HttpFile::kFirstPieceTimeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.connections(), 1u);
    silence(1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_EQ(readFile(target), "late but whole");
}

TEST_F(HttpFileTest, DownloadDuringADownloadStartsAfresh) {
    ScriptedHttpServer stalled;
    // These 5000 bytes are far longer than the 12 of the new file, so leftovers of the old
    // download would show in the comparison.
    stalled.play({chunkThenSilence(std::string(5000, 'x'))});
    std::string first = "http://127.0.0.1:" + std::to_string(stalled.port()) + "/old";
    ScriptedHttpServer fresh;
    fresh.play({answer("200 OK", "", "the new file")});
    std::string second = "http://127.0.0.1:" + std::to_string(fresh.port()) + "/new";

    file.download(first.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, 5000); }));
    // No close() comes before this call. Both downloads use the same target and so the same
    // temporary name.
    file.download(second.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_EQ(readFile(target), "the new file");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"got.bin"});
}

TEST_F(HttpFileTest, ServerKilledMidTransferAndStartedAgain) {
    std::string content = randomBytes(30000, 5);
    // 16048 of the 30000 bytes. The second request must therefore start at byte 16048, and the
    // second server sends the remaining 13952.
    const int sent = 2 * 8024;  // two whole pieces reach the file before the kill
    unsigned short port = 0;
    {
        // The block's end destroys this server in the middle of its long pause, which cuts the
        // transfer and frees the port.
        ScriptedHttpServer first;
        port = first.port();
        first.play(
            {{"",
              {send("HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n" + content.substr(0, sent)),
               pause(60000)}}});
        std::string url = "http://127.0.0.1:" + std::to_string(port) + "/f";
        file.download(url.c_str(), target.c_str(), true);
        ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, sent); }));
    }
    // The downloader keeps its URL, so the new server has to take the same port; the check below
    // catches the case that it could not.
    ScriptedHttpServer again(port);
    ASSERT_TRUE(again.listening());
    again.play({answer("206 Partial Content",
                       "Content-Range: bytes " + std::to_string(sent) + "-29999/30000\r\n",
                       content.substr(sent))});
    silence(HttpFile::kNextPieceTimeoutMs + 1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_NE(again.request(0).find("Range: bytes=" + std::to_string(sent) + "-"),
              std::string::npos);
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

// A refusal is reported but does not end the download: downloading() stays true, and the request
// is repeated once the watchdog's limit for a first piece has passed.
TEST_F(HttpFileTest, RefusedAnswerFailsAndIsRepeated) {
    ScriptedHttpServer server;
    server.play({answer("404 Not Found", "", "gone"), answer("200 OK", "", "back")});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.download(url.c_str(), target.c_str(), false);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_FAILED); }));
    EXPECT_TRUE(file.downloading());
    EXPECT_EQ(file.failure().kind, Failure::Kind::HttpStatus);
    EXPECT_EQ(file.failure().code, 404);
    silence(HttpFile::kFirstPieceTimeoutMs + 1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_EQ(readFile(target), "back");
}

TEST_F(HttpFileTest, BadTargetsFailOnceAndLeaveNothingRunning) {
    // Each row fails before any transfer can start. The expected code is the errno of the failed
    // creation, or 0 where the URL itself was refused.
    struct Row {
        const char* name;
        std::string url;
        std::string fileName;
        Failure::Kind why;
        int code;
    } rows[] = {
        {"no such directory", "http://127.0.0.1:1/f", (dir / "missing" / "f.bin").string(),
         Failure::Kind::FileCreate, ENOENT},
        {"file name too long", "http://127.0.0.1:1/f", std::string(HttpFile::kMaxPath, 'n'),
         Failure::Kind::FileCreate, ENAMETOOLONG},
        {"URL too long", "http://127.0.0.1:1/" + std::string(HttpFile::kMaxPath, 'u'), target,
         Failure::Kind::BadUrl, 0},
    };
    for (const Row& row : rows) {
        events.clear();
        file.download(row.url.c_str(), row.fileName.c_str(), true);
        // Long enough for a repeat. That there is still one event afterwards shows that this kind
        // of failure is final, unlike a refused answer.
        silence(HttpFile::kFirstPieceTimeoutMs + 1);
        ticks.advance(0.5f);
        ASSERT_EQ(events.size(), 1u) << row.name;
        EXPECT_EQ(events[0].event, HTTP_FILE_FAILED) << row.name;
        EXPECT_EQ(file.failure().kind, row.why) << row.name;
        EXPECT_EQ(file.failure().code, row.code) << row.name;
        EXPECT_FALSE(file.downloading()) << row.name;
    }
    // A failed start leaves no temporary file behind either.
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(HttpFileTest, ResumeDownloadGoesOnFromThePartialFile) {
    std::string content = randomBytes(6000, 6);
    // Stands for what an earlier run left behind; its size is where the download has to go on,
    // here byte 3000.
    std::ofstream(target + ".tmp", std::ios::binary) << content.substr(0, 3000);
    ScriptedHttpServer server;
    server.play({answer("206 Partial Content", "Content-Range: bytes 3000-5999/6000\r\n",
                        content.substr(3000))});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.resumeDownload(url.c_str(), target.c_str());
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_NE(server.request(0).find("\r\nRange: bytes=3000-\r\n"), std::string::npos)
        << server.request(0);
    EXPECT_EQ(lastParam(HTTP_FILE_SIZE), 6000);
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

TEST_F(HttpFileTest, ResumeDownloadWithoutAPartialFileStartsAtByteZero) {
    ScriptedHttpServer server;
    server.play({answer("200 OK", "", "whole")});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.resumeDownload(url.c_str(), target.c_str());
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    // With nothing held, the request carries no Range line at all, not even one that starts at 0.
    EXPECT_EQ(server.request(0).find("Range:"), std::string::npos) << server.request(0);
    EXPECT_EQ(readFile(target), "whole");
}

TEST_F(HttpFileTest, FailedWriteGoesOnFromWhatReachedTheDisk) {
    NginxServer nginx;
    std::string content = randomBytes(5 * 1024 * 1024, 8);
    // Written before the limit below is set, as these 5 MiB would exceed it.
    std::ofstream(nginx.docRoot() + "/big.bin", std::ios::binary) << content;
    ASSERT_TRUE(nginx.start()) << nginx.lastError();

    // A file size limit stands in for a full disk: writes past it fail.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // 3145828 bytes lie 420 bytes into a piece of 8024, so the limit does not fall between two
    // pieces. Only the soft limit is lowered, which lets the process raise it again.
    limited.rlim_cur = 3 * 1024 * 1024 + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    file.download(nginx.url("/big.bin").c_str(), target.c_str(), true);
    // Kept in a variable because a failing ASSERT leaves the test at once, and the limit and
    // signal must be restored first for the tests that follow.
    bool failed = tickUntil([&] { return has(HTTP_FILE_FAILED); });
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(failed);
    EXPECT_EQ(file.failure().kind, Failure::Kind::FileWrite);
    EXPECT_EQ(file.failure().code, EFBIG);

    silence(HttpFile::kFirstPieceTimeoutMs + 1);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

// An owner that gives up on a silent server counts the requests, and a program may allow less
// silence than the phone's defaults.
TEST_F(HttpFileTest, RequestsAreCountedAndTheSilenceLimitsCanBeSet) {
    std::string content = randomBytes(3000, 9);
    ScriptedHttpServer server;
    // Two silent connections, one that sends 1000 bytes, and one more silent one: the first two
    // use the limit for a first piece, the third the limit between pieces.
    server.play({{"", {}}, {"", {}}, chunkThenSilence(content.substr(0, 1000)), {"", {}}});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    // The first value limits the wait for the first piece, the second the wait for each later one.
    // Set before the download begins.
    file.setTimeouts(500, 200);
    file.download(url.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return server.connections() == 1; }));
    EXPECT_EQ(file.getRequests(), 1);
    silence(500);
    EXPECT_EQ(file.getRequests(), 1) << "not yet more than 500 ms";
    silence(1);
    // The count rises within the tick, before the server has necessarily seen the connection,
    // hence the separate wait that follows.
    EXPECT_EQ(file.getRequests(), 2);
    ASSERT_TRUE(tickUntil([&] { return server.connections() == 2; }));
    silence(501);
    EXPECT_EQ(file.getRequests(), 3);
    // From this piece on the 200 ms limit applies in place of the 500 ms one.
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_PROGRESS, 1000); }));
    silence(200);
    EXPECT_EQ(file.getRequests(), 3) << "not yet more than 200 ms after a piece";
    silence(1);
    EXPECT_EQ(file.getRequests(), 4);
    ASSERT_TRUE(tickUntil([&] { return server.connections() == 4; }));
}

// A connection that closes before the file is complete is told once, with the bytes written;
// the downloader itself still waits for its watchdog, and askAgain() does not.
TEST_F(HttpFileTest, EarlyCloseIsToldAndAskedAgainByTheWatchdogOrAtOnce) {
    // The rows combine who repeats the request, the watchdog or the owner, with whether the bytes
    // held are kept.
    struct Row {
        const char* name;
        bool resume;
        bool askAtOnce;
        ServerScript second;
        const char* rangeLine;  // in the second request; null: none
    } rows[] = {
        {"watchdog, resume", true, false,
         answer("206 Partial Content", "Content-Range: bytes 10-19/20\r\n", "abcdefghij"),
         "\r\nRange: bytes=10-\r\n"},
        {"at once, resume", true, true,
         answer("206 Partial Content", "Content-Range: bytes 10-19/20\r\n", "abcdefghij"),
         "\r\nRange: bytes=10-\r\n"},
        {"at once, from the start", false, true, answer("200 OK", "", "0123456789abcdefghij"),
         nullptr},
    };
    for (const Row& row : rows) {
        events.clear();
        // A new server for each row, but the same downloader and target: from the second row on,
        // the finished file of the row before is already there and has to be replaced.
        ScriptedHttpServer server;
        ScriptStep close;
        close.kind = ScriptStep::Kind::Close;
        server.play(
            {{"",
              {send("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n0123456789"), pause(30), close}},
             row.second});
        std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
        file.download(url.c_str(), target.c_str(), row.resume);
        ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_CLOSED); })) << row.name;
        EXPECT_EQ(lastParam(HTTP_FILE_CLOSED), 10) << row.name;
        // Ten bytes are far less than a full piece, so the close itself must bring them out to the
        // file.
        EXPECT_EQ(lastParam(HTTP_FILE_PROGRESS), 10) << row.name;
        if (row.askAtOnce) {
            file.askAgain();
        } else {
            silence(HttpFile::kNextPieceTimeoutMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(server.connections(), 1u) << row.name << ": not before the time-out";
            silence(1);
        }
        ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); })) << row.name;
        EXPECT_EQ(file.getRequests(), 2) << row.name;
        EXPECT_EQ(readFile(target), "0123456789abcdefghij") << row.name;
        bool ranged = server.request(1).find("\r\nRange: ") != std::string::npos;
        EXPECT_EQ(ranged, row.rangeLine != nullptr) << row.name << ": " << server.request(1);
        if (row.rangeLine) {
            EXPECT_NE(server.request(1).find(row.rangeLine), std::string::npos) << row.name;
        }
        int closes = 0;
        for (const Event& e : events) {
            // The comparison adds 1 or 0. The complete second answer must not be told as an early
            // close.
            closes += e.event == HTTP_FILE_CLOSED;
        }
        EXPECT_EQ(closes, 1) << row.name;
    }
}

// The length is an int: a file that would grow to 2 GiB fails with that reason, and what it
// already holds stays as it was. Only chunks can carry more than the range they belong to. The
// partial file is sparse, so it takes no room on the disk.
TEST_F(HttpFileTest, FileGrowingToTwoGibFailsTooLarge) {
    // 2147483642 bytes held. The range promises the last 5 up to INT_MAX, but the chunk carries
    // 10, which would end at 2147483652.
    const long long held = INT_MAX - 5;
    { std::ofstream(target + ".tmp", std::ios::binary); }
    fs::resize_file(target + ".tmp", held);
    ScriptedHttpServer server;
    server.play({{"",
                  {send("HTTP/1.1 206 Partial Content\r\nTransfer-Encoding: chunked\r\n"
                        "Content-Range: bytes 2147483642-2147483646/2147483647\r\n\r\n"
                        "a\r\n0123456789\r\n0\r\n\r\n")}}});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    file.resumeDownload(url.c_str(), target.c_str());
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_FAILED); }));
    EXPECT_EQ(file.failure().kind, Failure::Kind::TooLarge);
    // The chunk is refused whole; not even the 5 bytes that would fit are written.
    EXPECT_FALSE(has(HTTP_FILE_PROGRESS));
    EXPECT_FALSE(has(HTTP_FILE_DONE));
    // Ends the download before the file is measured, so that nothing can change it any more.
    file.close();
    EXPECT_EQ(static_cast<long long>(fs::file_size(target + ".tmp")), held);
    EXPECT_FALSE(fs::exists(target));
}

// Whatever stands at FILE.tmp that is not a regular file of this user's is left as it was, for a
// fresh download and a resumed one alike, and no request is made.
TEST_F(HttpFileTest, TmpNameThatIsNoFileOfOursIsRefusedAndLeftAlone) {
    ScriptedHttpServer server;
    server.play({});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    const fs::path tmp = target + ".tmp";
    const fs::path victim = dir / "victim";
    // Each row plants one kind of obstacle and names the failure expected for it.
    struct Row {
        const char* name;
        std::function<bool()> plant;  // false: cannot be made here
        Failure::Kind why;
    } rows[] = {
        {"link to a file",
         [&] {
             fs::create_symlink(victim, tmp);
             return true;
         },
         Failure::Kind::TmpIsLink},
        {"link to nothing",
         [&] {
             // A check that follows links would report that nothing exists here, and creating the
             // file would then make the link's target.
             fs::create_symlink(dir / "nothing", tmp);
             return true;
         },
         Failure::Kind::TmpIsLink},
        {"pipe", [&] { return mkfifo(tmp.c_str(), 0600) == 0; }, Failure::Kind::TmpNotRegular},
        {"folder", [&] { return fs::create_directory(tmp); }, Failure::Kind::TmpNotRegular},
        {"another user's file",
         [&] {
             std::ofstream(tmp) << "theirs";
             // Giving a file to another user takes root's rights; otherwise false makes the loop
             // skip the row.
             return geteuid() == 0 && chown(tmp.c_str(), 65534, 65534) == 0;
         },
         Failure::Kind::TmpNotOwned},
        {"hard link to a file",
         [&] {
             // This is a regular file of the same user, so only its link count tells it from an
             // ordinary leftover.
             fs::create_hard_link(victim, tmp);
             return true;
         },
         Failure::Kind::TmpHasLinks},
    };
    for (const Row& row : rows) {
        for (bool resume : {false, true}) {
            // Removes a link itself, not what it points to, so the victim outlives the clean-up.
            fs::remove_all(tmp);
            std::ofstream(victim) << "the victim's bytes";
            if (!row.plant()) {
                std::cout << "skipped " << row.name << ": needs root to make\n";
                continue;
            }
            // Looks at the entry without following a link, so a link replaced by a file would be
            // noticed.
            auto before = fs::symlink_status(tmp).type();
            events.clear();
            if (resume) {
                file.resumeDownload(url.c_str(), target.c_str());
            } else {
                file.download(url.c_str(), target.c_str(), true);
            }
            // No tick has run yet: the refusal must come from within the call itself.
            ASSERT_EQ(events.size(), 1u) << row.name;
            EXPECT_EQ(events[0].event, HTTP_FILE_FAILED) << row.name;
            EXPECT_EQ(file.failure().kind, row.why) << row.name;
            EXPECT_FALSE(file.downloading()) << row.name;
            EXPECT_EQ(fs::symlink_status(tmp).type(), before) << row.name;
            EXPECT_EQ(readFile(victim), "the victim's bytes") << row.name;
            EXPECT_FALSE(fs::exists(target)) << row.name;
        }
    }
    EXPECT_EQ(server.connections(), 0u);
}

// An owner may hold back the repeat after a silence or a close: nothing is asked before the
// pause is over, and the watchdog does not step in meanwhile.
TEST_F(HttpFileTest, OwnerCanPauseBeforeTheRepeat) {
    std::string content = randomBytes(3000, 10);
    ScriptedHttpServer server;
    server.play({{"", {}}, answer("200 OK", "", content)});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    onEventHook = [&](HTTP_FILE_EVENT event) {
        // Called from inside the event, before the downloader goes on to repeat the request by
        // itself.
        if (event == HTTP_FILE_SILENT) {
            file.askAgainIn(3000);
        }
    };
    file.setTimeouts(500, 200);
    file.download(url.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return server.connections() == 1; }));
    silence(501);
    EXPECT_TRUE(has(HTTP_FILE_SILENT));
    EXPECT_EQ(file.getRequests(), 1) << "the owner asked for a pause";
    // Far beyond the 500 ms limit, so a watchdog still counting would have asked again by now.
    silence(2999);
    EXPECT_EQ(file.getRequests(), 1) << "not yet 3 s, and the watchdog waits too";
    // The pause ends when 3000 ms have passed in full, while the watchdog needs more than its
    // limit.
    silence(1);
    EXPECT_EQ(file.getRequests(), 2);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_DONE); }));
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

// A 206 whose total is not the length the file had: the file changed on the server, so the rest
// of it would not fit the bytes held. The whole file is asked for once; the next such answer
// fails, and the file keeps the bytes of the new copy.
TEST_F(HttpFileTest, RangeOfAFileThatChangedRestartsItOnceThenFails) {
    std::string older = randomBytes(6000, 11);
    std::string newer = randomBytes(8000, 12);
    ScriptStep close;
    close.kind = ScriptStep::Kind::Close;
    // Announces more than it sends, then closes. The 30 ms keep the bytes and the close apart.
    auto cut = [&](const std::string& head, const std::string& bytes) {
        return ServerScript{"", {send(head + bytes), pause(30), close}};
    };
    ScriptedHttpServer server;
    // First 5000 of 6000 bytes arrive. The rest comes with a total of 8000, so the whole file is
    // fetched, of which 3000 bytes arrive. The next total is 9000, a second mismatch, and the
    // download fails.
    server.play({cut("HTTP/1.1 200 OK\r\nContent-Length: 6000\r\n\r\n", older.substr(0, 5000)),
                 answer("206 Partial Content", "Content-Range: bytes 5000-7999/8000\r\n",
                        newer.substr(5000)),
                 cut("HTTP/1.1 200 OK\r\nContent-Length: 8000\r\n\r\n", newer.substr(0, 3000)),
                 answer("206 Partial Content", "Content-Range: bytes 3000-8999/9000\r\n",
                        randomBytes(6000, 13))});
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/f";
    onEventHook = [&](HTTP_FILE_EVENT event) {
        if (event == HTTP_FILE_CLOSED) {
            // Asks at once after each close, so the clock never moves here. The third request
            // follows the mismatch with no watchdog time passing.
            file.askAgain();
        }
    };
    file.download(url.c_str(), target.c_str(), true);
    ASSERT_TRUE(tickUntil([&] { return has(HTTP_FILE_FAILED); }));
    EXPECT_EQ(file.failure().kind, Failure::Kind::LengthChanged);
    EXPECT_EQ(server.connections(), 4u);
    EXPECT_NE(server.request(1).find("\r\nRange: bytes=5000-\r\n"), std::string::npos);
    EXPECT_EQ(server.request(2).find("Range:"), std::string::npos) << "the whole file, once";
    EXPECT_NE(server.request(3).find("\r\nRange: bytes=3000-\r\n"), std::string::npos);
    EXPECT_FALSE(has(HTTP_FILE_DONE));
    file.close();
    // The first 3000 bytes of the second copy, with nothing of the older one or of either
    // mismatched range.
    EXPECT_EQ(sha(readFile(target + ".tmp")), sha(newer.substr(0, 3000)));
}
