/*
 * Runs the Python server script as a child process and reads its port from the first line it
 * prints. If a step fails, m_port stays 0 and running() returns false, so callers check that
 * before they use url().
 */
#include "tests/net/peers/EnvelopePeer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string scriptPath() {
    // The script is found beside this source file, so the source tree must still be in place when
    // the test runs.
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/envelope_peer.py";
}

}  // namespace

EnvelopePeer::EnvelopePeer() {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = scriptPath();
    char python[] = "/usr/bin/python3";
    char* argv[] = {python, script.data(), nullptr};
    extern char** environ;
    int spawned = posix_spawn(&m_pid, python, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds the write end open, fgets() below would wait for ever on a child that
    // died without printing.
    close(out[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(out[0]);
        return;
    }
    FILE* lines = fdopen(out[0], "r");
    char line[32] = {};
    if (lines && fgets(line, sizeof line, lines)) {
        m_port = std::atoi(line);
    }
    if (lines) {
        fclose(lines);
    }
}

EnvelopePeer::~EnvelopePeer() {
    // After a failed spawn m_pid is -1, and kill() with -1 would signal every process it is
    // allowed to.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

std::string EnvelopePeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}
