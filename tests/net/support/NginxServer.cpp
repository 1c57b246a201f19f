/*
 * Runs an nginx of its own on a loopback port, with its configuration, document root and logs in a
 * temporary directory. start() ends any earlier server, picks a port, writes the configuration,
 * forks and waits until a connection succeeds. stop() ends the child and collects its exit status,
 * and the destructor does this before it removes the directory. m_pid is above zero only while
 * there is a child to end.
 */
#include "tests/net/support/NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nettest {

namespace {

// A port that was free a moment ago; nginx binds it right after.
unsigned short freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    unsigned short port = 0;
    // The port is still 0 here, so the kernel chooses a free one and getsockname() tells which. On
    // failure the function returns 0, which start() treats as an error.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

bool canConnect(unsigned short port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, so start() can add both logs to its
    // message without checking them.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

NginxServer::NginxServer() {
    // mkdtemp() writes the final name into this array, so it must be writable. If it fails, m_dir
    // stays empty and start() refuses to run.
    char pattern[] = "/tmp/poprush-nginx-XXXXXX";
    if (mkdtemp(pattern)) {
        m_dir = pattern;
        // The workers may run as another user; they must be able to read the files.
        chmod(pattern, 0755);
        m_docRoot = m_dir + "/www";
        mkdir(m_docRoot.c_str(), 0755);
    }
}

NginxServer::~NginxServer() {
    stop();
    if (!m_dir.empty()) {
        // With an error_code remove_all() reports a failure instead of throwing, which would end
        // the program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

std::string NginxServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool NginxServer::writeConfig(const std::string& serverDirectives) {
    std::ofstream conf(m_dir + "/nginx.conf");
    // Without "daemon off" nginx would detach from the forked process, and m_pid would no longer
    // be the server to signal and wait for. The temp paths lie in m_dir so that nginx needs no
    // write access to system directories.
    conf << "daemon off;\n"
         << "worker_processes 1;\n"
         << "pid " << m_dir << "/nginx.pid;\n"
         << "error_log " << m_dir << "/error.log;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  access_log off;\n"
         << "  sendfile on;\n"
         << "  default_type application/octet-stream;\n"
         << "  client_body_temp_path " << m_dir << "/client_body;\n"
         << "  proxy_temp_path " << m_dir << "/proxy;\n"
         << "  fastcgi_temp_path " << m_dir << "/fastcgi;\n"
         << "  uwsgi_temp_path " << m_dir << "/uwsgi;\n"
         << "  scgi_temp_path " << m_dir << "/scgi;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << m_port << ";\n"
         << "    root " << m_docRoot << ";\n"
         << "    " << serverDirectives << "\n"
         << "  }\n"
         << "}\n";
    return static_cast<bool>(conf);
}

bool NginxServer::start(const std::string& serverDirectives) {
    if (m_dir.empty()) {
        m_error = "no temporary directory";
        return false;
    }
    stop();
    m_port = freeLoopbackPort();
    if (m_port == 0 || !writeConfig(serverDirectives)) {
        m_error = "cannot write the configuration";
        return false;
    }
    // The paths are built before the fork, so the child only has to redirect its output and call
    // exec.
    std::string conf = m_dir + "/nginx.conf";
    std::string errorLog = m_dir + "/error.log";
    std::string output = m_dir + "/nginx.out";
    m_pid = fork();
    if (m_pid == 0) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        // Returns only on failure. The fixed path is tried next, because /usr/sbin is often not in
        // a user's PATH.
        execlp("nginx", "nginx", "-p", m_dir.c_str(), "-c", conf.c_str(), "-e", errorLog.c_str(),
               nullptr);
        execl("/usr/sbin/nginx", "nginx", "-p", m_dir.c_str(), "-c", conf.c_str(), "-e",
              errorLog.c_str(), nullptr);
        // Leaves without running the exit handlers or flushing the buffers that the child copied
        // from the test process.
        _exit(127);
    }
    // The pid is tested first because waitpid() with -1 would wait for any child of the test
    // process.
    if (m_pid < 0 || !waitUntilListening()) {
        m_error = "nginx did not start: " + readFile(output) + readFile(errorLog);
        stop();
        return false;
    }
    return true;
}

bool NginxServer::waitUntilListening() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // Looking at the child first ends the wait at once when nginx rejects its configuration,
        // instead of after 10 seconds. The status is then collected, so m_pid becomes -1 to keep
        // stop() from signalling a number that may belong to another process.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;  // it has ended already
            return false;
        }
        if (canConnect(m_port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void NginxServer::stop() {
    if (m_pid <= 0) {
        return;
    }
    // SIGQUIT asks nginx for a graceful shutdown, in which open requests are finished first, so
    // the waitpid() below may block until they are done.
    kill(m_pid, SIGQUIT);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace nettest
