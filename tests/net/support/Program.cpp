/*
 * Runs other programs to their end for the tests and gathers their output and exit code. One way
 * of starting a child gives it a pipe, the other a pseudo-terminal; both hand the pid and a
 * readable descriptor to the same loop, which drains it and then waits for the child. If the pipe,
 * spawn or fork fails, the default result comes back, with exit code -1 and no output.
 */
#include "tests/net/support/Program.h"

#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace nettest {

namespace {

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged;
// the exec functions find the end of the list by its null entry.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Reads `fd` to its end, closes it and waits for `pid`.
ProgramResult collect(pid_t pid, int fd) {
    ProgramResult result;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of the pipe, or EIO once the terminal's last writer has gone
        }
    }
    close(fd);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv = argvOf(copy);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its own copy of the write end, as otherwise the read in collect would never
    // see the end of the pipe.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    return collect(pid, out[0]);
}

ProgramResult runOnTerminal(const std::vector<std::string>& args, int columns) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv = argvOf(copy);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only when execv failed; _exit ends the child without running the exit handlers
        // or flushing the stdio buffers it copied from the test process.
        _exit(127);
    }
    if (pid < 0) {
        return {};
    }
    return collect(pid, master);
}

double curlBytesPerSecond(const std::string& url) {
    ProgramResult curl =
        runProgram({"curl", "-s", "-o", "/dev/null", "-w", "%{speed_download}", url});
    return curl.exitCode == 0 ? std::atof(curl.output.c_str()) : 0;
}

}  // namespace nettest
