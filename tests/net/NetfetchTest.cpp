#include <gtest/gtest.h>
#include <limits.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Sha256.h"

using nettest::NginxServer;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// netfetch is built beside the tests: <build>/net/netfetch/netfetch.
std::string netfetchPath() {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return "";
    }
    return (fs::path(self).parent_path() / "../../net/netfetch/netfetch").lexically_normal();
}

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome collect(pid_t pid, int fd) {
    Outcome outcome;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            outcome.output.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of the pipe, or EIO once the terminal's last writer has gone
        }
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Runs netfetch with its standard error (and output) on a pipe.
Outcome runPiped(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), netfetchPath());
    std::vector<char*> argv = argvOf(args);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    return collect(pid, out[0]);
}

// Runs netfetch on a pseudo-terminal of 100 columns.
Outcome runOnTerminal(std::vector<std::string> args) {
    args.insert(args.begin(), netfetchPath());
    std::vector<char*> argv = argvOf(args);
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 24;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        return {};
    }
    return collect(pid, master);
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
