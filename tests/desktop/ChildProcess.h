#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace desktoptest {

/// A program the test starts, with its output in a file; stopped by its pid when the
/// object goes, if it still runs.
class ChildProcess {
public:
    /// Starts `argv` with the variables `setEnv` ("NAME=value") added and `unsetEnv`
    /// removed; standard output and error go to `outputPath`.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                 const std::vector<std::string>& unsetEnv, const std::string& outputPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Whether the program started.
    bool isStarted() const { return m_pid > 0; }
    /// Returns the program's process id (-1 when it did not start).
    pid_t getPid() const { return m_pid; }
    /// Waits up to `seconds` for the end; returns the exit code, or -1 when it did not end
    /// (or was killed by a signal).
    int wait(double seconds);
    /// Sends SIGTERM to the program.
    void terminate();
    /// Whether wait() has seen the program end, by itself or by a signal.
    bool hasEnded() const { return m_ended; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

/// Returns the contents of the file at `path` ("" when unreadable).
std::string readFile(const std::string& path);
/// Runs the poprush program with `args` and waits; returns its exit code and puts what it
/// printed into `output`.
int runPoprush(const std::vector<std::string>& args, std::string& output,
               const std::vector<std::string>& unsetEnv = {});
/// Whether `program` is on the PATH.
bool hasProgram(const std::string& program);

}  // namespace desktoptest
