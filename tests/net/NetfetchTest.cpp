#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Program.h"
#include "tests/net/support/Sha256.h"

using nettest::NginxServer;
namespace fs = std::filesystem;

namespace {

// netfetch is built beside the tests: <build>/net/netfetch/netfetch.
std::string netfetchPath() {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return "";
    }
    return (fs::path(self).parent_path() / "../../net/netfetch/netfetch").lexically_normal();
}

using Outcome = nettest::ProgramResult;

Outcome runPiped(std::vector<std::string> args) {
    args.insert(args.begin(), netfetchPath());
    return nettest::runProgram(args);
}

Outcome runOnTerminal(std::vector<std::string> args) {
    args.insert(args.begin(), netfetchPath());
    return nettest::runOnTerminal(args, 100);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class NetfetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(netfetchPath())) << "build the netfetch target first";
        std::mt19937 generator(7);
        content.resize(2 * 1024 * 1024);
        for (char& c : content) {
            c = static_cast<char>(generator());
        }
        std::ofstream(nginx.docRoot() + "/file.bin", std::ios::binary) << content;
        // Slow enough for several progress lines, fast enough for a test.
        ASSERT_TRUE(
            nginx.start("location /slow/ { alias " + nginx.docRoot() + "/; limit_rate 1m; }"))
            << nginx.lastError();
        target = nginx.docRoot() + "/../got.bin";
    }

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
    size_t bars = 0;
    for (size_t at = run.output.find("\r["); at != std::string::npos;
         at = run.output.find("\r[", at + 1)) {
        ++bars;
    }
    EXPECT_GE(bars, 3u) << "the bar is redrawn as the file comes: " << run.output;
    EXPECT_NE(run.output.find("100%  2.0 MB / 2.0 MB"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("MB/s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("netfetch: saved"), std::string::npos) << run.output;
    EXPECT_EQ(sha(readFile(target)), sha(content));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST_F(NetfetchTest, WritesPlainLinesWhenNotOnATerminal) {
    Outcome run = runPiped({nginx.url("/slow/file.bin"), target});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\033'), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("netfetch: saved " + target + " (2097152 bytes"), std::string::npos)
        << run.output;
    EXPECT_EQ(sha(readFile(target)), sha(content));
}

TEST_F(NetfetchTest, ResumeAsksOnlyForTheBytesAfterThePartialFile) {
    // The partial file is marked, so a download that started over would show.
    const size_t partial = 700000;
    std::ofstream(target + ".tmp", std::ios::binary) << std::string(partial, 'Z');
    Outcome run = runPiped({nginx.url("/file.bin"), target, "--resume"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(sha(readFile(target)), sha(std::string(partial, 'Z') + content.substr(partial)));
}

TEST_F(NetfetchTest, FailuresExitWithAClearMessage) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } rows[] = {
        {"no arguments", {}, 2, "usage: netfetch URL FILE [--resume]"},
        {"unknown option", {"http://127.0.0.1/", "f", "--fast"}, 2, "unknown option --fast"},
        {"missing file", {nginx.url("/nothing.bin"), target}, 1, "netfetch: cannot download"},
        {"no such directory",
         {nginx.url("/file.bin"), "/nonexistent/dir/f"},
         1,
         "cannot create /nonexistent/dir/f.tmp"},
    };
    for (const Row& row : rows) {
        Outcome run = runPiped(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name << ": " << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << row.name << ": " << run.output;
    }
    EXPECT_FALSE(fs::exists(target));
}
