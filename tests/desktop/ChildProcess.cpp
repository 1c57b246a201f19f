/*
 * Starts programs for the desktop tests, collects their output in a file and makes sure none
 * outlives its object. The constructor forks and executes, wait() polls for the end and records it
 * in m_ended, and the destructor kills whatever has not been seen to end. runPoprush ties these
 * together for one complete run with a temporary output file.
 */
#include "tests/desktop/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktoptest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& setEnv,
                           const std::vector<std::string>& unsetEnv,
                           const std::string& outputPath) {
    m_pid = fork();
    // The parent leaves here, also when fork() fails and m_pid is -1. Everything below runs in the
    // child, which never returns from this constructor.
    if (m_pid != 0) {
        return;
    }
    // Removal comes first, so a name in both lists ends up set.
    for (const std::string& name : unsetEnv) {
        unsetenv(name.c_str());
    }
    for (const std::string& entry : setEnv) {
        // Split at the first '=', so the value may itself contain one.
        size_t eq = entry.find('=');
        setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both streams share one open file and its offset, so they append to each other in the order
    // written.
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers refer to the strings in argv, which stay alive until the program is
        // replaced; execvp also needs the closing null.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffers copied from the
    // parent test, and 127 is the shell's code for a command not found.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    // Once wait() has reaped the process its id may be given to another, so nothing is sent after
    // m_ended. The blocking waitpid collects the killed child, which would otherwise stay as a
    // zombie.
    if (isStarted() && !m_ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int ChildProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (isStarted() && !m_ended) {
        int status = 0;
        // The state is asked before the deadline, so even wait(0) notices a program that has
        // already ended. A death by signal also returns -1, but sets m_ended, which tells it from
        // a timeout.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void ChildProcess::terminate() {
    if (isStarted() && !m_ended) {
        // This only asks the program to stop; a wait() afterwards is needed to see and reap its
        // end.
        kill(m_pid, SIGTERM);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int runPoprush(const std::vector<std::string>& args, std::string& output,
               const std::vector<std::string>& unsetEnv) {
    char outputPath[] = "/tmp/poprush-run-XXXXXX";
    // mkstemp writes the chosen name into the array and creates the file. The descriptor is closed
    // because the child opens the path itself.
    int fd = mkstemp(outputPath);
    close(fd);
    std::vector<std::string> argv{POPRUSH_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    int code = -1;
    {
        // The inner block ends the object before the output is read, so a program still running
        // after 120 seconds is killed first and writes no more.
        ChildProcess run(argv, {}, unsetEnv, outputPath);
        code = run.wait(120);
    }
    output = readFile(outputPath);
    unlink(outputPath);
    return code;
}

bool hasProgram(const std::string& program) {
    std::string command = "command -v '" + program + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace desktoptest
