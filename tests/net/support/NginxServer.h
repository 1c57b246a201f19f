#pragma once

#include <sys/types.h>

#include <string>

namespace nettest {

/// A real nginx from the system's packages for tests and benchmarks: a configuration of its own
/// in a fresh temporary directory (pid, logs, temp paths, document root), daemon off, on a free
/// loopback port; stopped with SIGQUIT to its pid.
///
///     NginxServer nginx;
///     writeFile(nginx.docRoot() + "/big.bin", ...);
///     ASSERT_TRUE(nginx.start()) << nginx.lastError();
///     client.get(nginx.url("/big.bin").c_str(), 0);
class NginxServer {
public:
    /// Makes the temporary directory and its empty document root.
    NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;
    /// Stops nginx and removes the temporary directory.
    ~NginxServer();

    /// Returns the directory served at "/".
    const std::string& docRoot() const { return m_docRoot; }
    /// Starts nginx with serverDirectives added to its server block (for example a location
    /// with limit_rate); returns true once it accepts connections.
    bool start(const std::string& serverDirectives = "");
    /// Stops nginx (SIGQUIT, then waits for it); nothing happens when it is not running.
    void stop();
    /// Returns the port nginx listens on (0 before start).
    unsigned short port() const { return m_port; }
    /// Returns "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    /// Returns why start failed, with nginx's own error log.
    const std::string& lastError() const { return m_error; }

private:
    bool writeConfig(const std::string& serverDirectives);
    bool waitUntilListening();

    std::string m_dir;
    std::string m_docRoot;
    std::string m_error;
    unsigned short m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace nettest
