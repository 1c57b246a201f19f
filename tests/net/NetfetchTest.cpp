#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/support/HttpFixture.h"
#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Program.h"
#include "tests/net/support/ScriptedHttpServer.h"
#include "tests/net/support/Sha256.h"

using nettest::NginxServer;
namespace fs = std::filesystem;

namespace {

// netfetch is built beside the tests: <build>/net/netfetch/netfetch.
std::string netfetchPath() {
    // readlink adds no terminating zero. The zeroed array and the size less one make sure there is
    // one.
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        // An empty path does not exist, so the checks with fs::exists stop the tests with their
        // message.
        return "";
    }
    // A test program at /b/tests/net/t gives /b/net/netfetch/netfetch. The dots are resolved as
    // text, without looking at the disk.
    return (fs::path(self).parent_path() / "../../net/netfetch/netfetch").lexically_normal();
}

using Outcome = nettest::ProgramResult;

// The list is taken by value, so putting the program's path in front leaves the caller's copy
// alone; EachFailureSaysWhatWentWrong still reads the URL from row.args[0] after the run.
Outcome runPiped(std::vector<std::string> args) {
    args.insert(args.begin(), netfetchPath());
    return nettest::runProgram(args);
}

Outcome runOnTerminal(std::vector<std::string> args) {
    args.insert(args.begin(), netfetchPath());
    return nettest::runOnTerminal(args, 100);
}

// A file that cannot be opened gives an empty string and no error, so a missing file shows up as a
// mismatch in the caller's comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class NetfetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(netfetchPath())) << "build the netfetch target first";
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        std::mt19937 generator(7);
        // This is 2097152 bytes, the number and the "2.0 MB" that the tests look for in the
        // output; change them together.
        content.resize(2 * 1024 * 1024);
        for (char& c : content) {
            c = static_cast<char>(generator());
        }
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before nginx is started.
        std::ofstream(nginx.docRoot() + "/file.bin", std::ios::binary) << content;
        // Slow enough for several progress lines, fast enough for a test.
        ASSERT_TRUE(
            nginx.start("location /slow/ { alias " + nginx.docRoot() + "/; limit_rate 1m; }"))
            << nginx.lastError();
        // One level above the document root, so downloads do not land among the served files. The
        // ".." stays in the string, and the expected messages contain it as written.
        target = nginx.docRoot() + "/../got.bin";
    }

    // Comparing digests keeps a failure message short; comparing the contents themselves would
    // print megabytes of binary data.
    std::string sha(const std::string& bytes) const {
        return nettest::Sha256::of(bytes.data(), bytes.size());
    }

    NginxServer nginx;
    std::string content;
    std::string target;
};

}  // namespace

TEST_F(NetfetchTest, DrawsAProgressBarOnATerminal) {
    Outcome run = runOnTerminal({nginx.url("/slow/file.bin"), target});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Each redraw returns to the start of the line and begins with a bracket, so this pair counts
    // the redraws.
    EXPECT_GE(occurrences(run.output, "\r["), 3u)
        << "the bar is redrawn as the file comes: " << run.output;
    // 2097152 bytes read as 2.0 only when a megabyte is 1048576 bytes; with 1000000 it would be
    // 2.1.
    EXPECT_NE(run.output.find("100%  2.0 MB / 2.0 MB"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MB/s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("netfetch: saved"), std::string::npos) << run.output;
    EXPECT_EQ(sha(readFile(target)), sha(content));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST_F(NetfetchTest, WritesPlainLinesWhenNotOnATerminal) {
    Outcome run = runPiped({nginx.url("/slow/file.bin"), target});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Carriage returns and escape sequences belong to the terminal display and would clutter a log
    // file or a pipe.
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\033'), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("netfetch: saved " + target + " (2097152 bytes"), std::string::npos)
        << run.output;
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

// The partial file is marked, so a download that started over would show. nginx answers a
// range from the file's end with 416 and the file's length: a partial file of that length is
// saved as it is, a longer one is no start of the file and is fetched again whole.
TEST_F(NetfetchTest, ResumeAsksOnlyForTheBytesAfterThePartialFile) {
    struct Row {
        const char* name;
        size_t partial;
        std::string saved;
    } rows[] = {
        {"a part", 700000, std::string(700000, 'Z') + content.substr(700000)},
        {"the whole file", content.size(), std::string(content.size(), 'Z')},
        {"more than the file", content.size() + 1000, content},
    };
    for (const Row& row : rows) {
        std::ofstream(target + ".tmp", std::ios::binary) << std::string(row.partial, 'Z');
        Outcome run = runPiped({nginx.url("/file.bin"), target, "--resume"});
        EXPECT_EQ(run.exitCode, 0) << row.name << ": " << run.output;
        EXPECT_NE(run.output.find("netfetch: saved " + target + " (2097152 bytes"),
                  std::string::npos)
            << row.name << ": " << run.output;
        EXPECT_EQ(sha(readFile(target)), sha(row.saved)) << row.name;
        EXPECT_FALSE(fs::exists(target + ".tmp")) << row.name;
    }
}

TEST_F(NetfetchTest, BadArgumentsExitWithTheUsage) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {"no arguments", {}, "usage: netfetch URL FILE [--resume]"},
        {"unknown option", {"http://127.0.0.1/", "f", "--fast"}, "unknown option --fast"},
        {"retries without a value", {"http://127.0.0.1/", "f", "--retries"}, "needs a value"},
        {"negative retries", {"http://127.0.0.1/", "f", "--retries", "-1"}, "bad value"},
        {"timeout of nothing", {"http://127.0.0.1/", "f", "--timeout", "0"}, "bad value"},
        {"negative retry wait", {"http://127.0.0.1/", "f", "--retry-wait", "-0.5"}, "bad value"},
    };
    for (const Row& row : rows) {
        Outcome run = runPiped(row.args);
        EXPECT_EQ(run.exitCode, 2) << row.name << ": " << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << row.name << ": " << run.output;
    }
}

// Each way a download fails is told in its own words, as curl and wget do, with exit status 1;
// the library's log stays out of it; an empty FILE.tmp goes, one with bytes stays for --resume.
TEST_F(NetfetchTest, EachFailureSaysWhatWentWrong) {
    unsigned short closedPort = 0;
    {
        nettest::ScriptedHttpServer gone;  // its port is free again once it is destroyed
        closedPort = gone.port();
    }
    // A server that answers nothing, and one that falls silent after the first piece.
    nettest::ServerScript silent{"", {}};
    nettest::ScriptedHttpServer mute;
    mute.play({silent, silent, silent});
    nettest::ScriptedHttpServer stalling;
    nettest::ScriptStep head{
        nettest::ScriptStep::Kind::Send,
        "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + std::string(9000, 'p'), 0, 0};
    stalling.play({{"", {head}}, silent, silent});
    auto local = [](unsigned short port) {
        return "http://127.0.0.1:" + std::to_string(port) + "/file.bin";
    };
    const std::string partial = target + ".tmp";
    const std::string unresolvable = "http://" + std::string(64, 'a') + ".invalid/file.bin";
    const std::string urlWords =
        "not a URL of the form http://host[:port]/path (with a port from 1 to 65535)";
    const std::vector<std::string> quick{"--timeout", "0.2",          "--retries",
                                         "1",         "--retry-wait", "0.01"};
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string says;
        long long keeps;  // bytes left in FILE.tmp; -1: no FILE.tmp
    } rows[] = {
        {"refused",
         {local(closedPort), target},
         "cannot connect to the server: Connection refused",
         -1},
        {"unresolvable", {unresolvable, target}, "cannot resolve the host name", -1},
        {"not a URL", {"notaurl", target}, urlWords, -1},
        {"no host", {"http://", target}, urlWords, -1},
        {"not http", {"ftp://127.0.0.1/x", target}, urlWords, -1},
        {"port out of range", {"http://127.0.0.1:99999/x", target}, urlWords, -1},
        {"missing file",
         {nginx.url("/nothing.bin"), target},
         "the server answered with HTTP status 404",
         -1},
        {"unwritable",
         {nginx.url("/file.bin"), "/nonexistent/dir/f"},
         "cannot create /nonexistent/dir/f.tmp: No such file or directory",
         -1},
        {"silent server",
         {local(mute.port()), target},
         "the server sent no data on 2 tries in a row, 0.2 s each; giving up",
         -1},
        {"stall after a piece",
         {local(stalling.port()), target},
         "the server sent no data on 2 tries in a row, 0.2 s each; giving up; " + partial +
             " keeps 8024 bytes, --resume goes on from them",
         8024},
    };
    for (Row& row : rows) {
        fs::remove(partial);
        row.args.insert(row.args.end(), quick.begin(), quick.end());
        Outcome run = runPiped(row.args);
        EXPECT_EQ(run.exitCode, 1) << row.name << ": " << run.output;
        std::string expected = "netfetch: cannot download " + row.args[0] + ": " + row.says + "\n";
        EXPECT_NE(run.output.find(expected), std::string::npos) << row.name << ": " << run.output;
        EXPECT_EQ(run.output.find("HttpFile"), std::string::npos) << row.name << ": " << run.output;
        EXPECT_EQ(fs::exists(partial) ? static_cast<long long>(fs::file_size(partial)) : -1,
                  row.keeps)
            << row.name;
        EXPECT_FALSE(fs::exists(target)) << row.name;
    }
}

TEST_F(NetfetchTest, VerboseShowsTheLibrarysLogAndAFailedResumeKeepsItsBytes) {
    std::ofstream(target + ".tmp", std::ios::binary) << std::string(700000, 'Z');
    Outcome run = runPiped({nginx.url("/nothing.bin"), target, "--resume", "--verbose"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("HttpFile::resumeDownload szURL = " + nginx.url("/nothing.bin")),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("HTTP status 404"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(target + ".tmp keeps 700000 bytes"), std::string::npos) << run.output;
    // The 404 must not cost the user the bytes already there: the partial file has the same size
    // as before the run.
    EXPECT_EQ(fs::file_size(target + ".tmp"), 700000u);
}

namespace {

const std::string kVictimBytes = "a file that a link at FILE.tmp points to";

std::vector<std::string> netfetchFixtureNames() {
    std::vector<std::string> names;
    for (const std::string& name : nettest::httpFixtureNames()) {
        nettest::HttpFixture fixture;
        std::string error;
        // A negative netfetchExit keeps a fixture out of this suite. The list is built before the
        // tests run, as each name becomes a test of its own.
        if (fixture.load(nettest::httpFixturePath(name), error) && fixture.netfetchExit >= 0) {
            names.push_back(name);
        }
    }
    return names;
}

// What a fixture puts at FILE.tmp before the run: a partial file or a link to a victim's file,
// either of them resumed. Returns the victim's path ("" for none).
std::string prepareTmp(const nettest::HttpFixture& fixture, const fs::path& dir,
                       std::vector<std::string>& args) {
    const fs::path tmp = dir / "got.bin.tmp";
    if (fixture.netfetchPartial > 0) {
        std::ofstream(tmp, std::ios::binary) << nettest::fillPattern(fixture.netfetchPartial);
        args.push_back("--resume");
    }
    if (!fixture.netfetchTmpIsLink) {
        return "";
    }
    const fs::path victim = dir / "victim";
    std::ofstream(victim, std::ios::binary) << kVictimBytes;
    fs::create_symlink(victim, tmp);
    args.push_back("--resume");
    return victim.string();
}

// The connections netfetch made: how many, each request, and the pauses between them.
void expectConnections(const nettest::HttpFixture& fixture,
                       const nettest::ScriptedHttpServer& server) {
    if (fixture.netfetchConnections >= 0) {
        EXPECT_EQ(server.connections(), static_cast<size_t>(fixture.netfetchConnections));
    }
    for (size_t i = 0; i < server.connections(); ++i) {
        const nettest::ServerScript& script =
            i < fixture.connections.size() ? fixture.connections[i] : fixture.later;
        EXPECT_EQ(server.request(i), script.expectedRequest) << "connection " << i;
    }
    for (size_t i = 0; i < fixture.netfetchPausesMs.size(); ++i) {
        auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(server.acceptedAt(i + 1) -
                                                                         server.acceptedAt(i));
        EXPECT_GE(gap.count(), fixture.netfetchPausesMs[i]) << "before connection " << i + 1;
        EXPECT_LT(gap.count(), fixture.netfetchPausesMs[i] + 500) << "before connection " << i + 1;
    }
}

// The server answers of fixtures/http that netfetch is run against, with the fixture's own
// arguments (--timeout, --retries and --retry-wait at their defaults unless it names them): its
// exit status, what it says and how often, the saved file or the older copy untouched, what
// FILE.tmp keeps (or that a link there and its target stay as they were), and the connections it
// made. The silence limit is 60 s by default, so a run that waits for it instead of noticing how
// the answer ended is stopped by the time limit.
class NetfetchAnswerTest : public testing::TestWithParam<std::string> {};

TEST_P(NetfetchAnswerTest, EndsAsTheFixtureSays) {
    ASSERT_TRUE(fs::exists(netfetchPath())) << "build the netfetch target first";
    nettest::HttpFixture loaded;
    std::string error;
    ASSERT_TRUE(loaded.load(nettest::httpFixturePath(GetParam()), error)) << error;
    nettest::ScriptedHttpServer server;
    ASSERT_TRUE(server.listening());
    nettest::HttpFixture fixture = loaded.withPort(server.port());
    server.play(fixture.connections, fixture.later);
    fs::path dir =
        fs::temp_directory_path() / ("netfetch-" + std::to_string(getpid()) + "-" + GetParam());
    fs::create_directories(dir);
    const std::string target = (dir / "got.bin").string();
    const std::string older = "the copy from an earlier download";
    std::ofstream(target, std::ios::binary) << older;

    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + fixture.path;
    std::vector<std::string> args = {"timeout", "20", netfetchPath(), url, target};
    args.insert(args.end(), fixture.netfetchArgs.begin(), fixture.netfetchArgs.end());
    const std::string victim = prepareTmp(fixture, dir, args);
    Outcome run = nettest::runProgram(args);

    EXPECT_EQ(run.exitCode, fixture.netfetchExit) << run.output;
    for (const nettest::HttpFixture::Says& says : fixture.netfetchSays) {
        EXPECT_EQ(occurrences(run.output, says.text), static_cast<size_t>(says.count))
            << says.text << " in:\n"
            << run.output;
    }
    EXPECT_EQ(readFile(target), run.exitCode == 0 ? fixture.netfetchFile : older);
    const fs::path tmp = target + ".tmp";
    if (!victim.empty()) {
        EXPECT_TRUE(fs::is_symlink(tmp));
        EXPECT_EQ(readFile(victim), kVictimBytes);
    } else {
        EXPECT_EQ(fs::exists(tmp) ? static_cast<long long>(fs::file_size(tmp)) : -1,
                  fixture.netfetchTmp);
    }
    expectConnections(fixture, server);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Answers, NetfetchAnswerTest, testing::ValuesIn(netfetchFixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // fixture names are limited to those.
                             return info.param;
                         });

}  // namespace
