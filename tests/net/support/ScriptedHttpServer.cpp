/*
 * Plays scripted HTTP answers on a loopback socket from one background thread. The constructor
 * opens the listening socket, play hands over the scripts and starts the thread, and stop ends
 * both. The thread takes one connection at a time, reads its request, carries out the script's
 * steps and closes the socket before it accepts the next. What a test may ask meanwhile (requests,
 * accept times, the count) is shared under a mutex. Waits for input and pauses are cut into short
 * slices that look at the stop flag, so stop need not wait for a client to act.
 */
#include "tests/net/support/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace nettest {

namespace {

// The longest a wait for input goes without looking at the stop flag again.
const int kPollMs = 5;
const int kPieceGapMs = 3;  // lets the client receive each piece on its own

// Returns true when fd has something to read (or has been closed) within kPollMs.
bool readable(int fd) {
    pollfd entry = {fd, POLLIN, 0};
    return poll(&entry, 1, kPollMs) > 0;
}

// The Content-Length of a request head, 0 when it has none.
size_t requestBodyLength(const std::string& head) {
    size_t at = 0;
    // The search starts at the first line end, so the request line is never taken for a header.
    // The name is compared without regard to case, and strtoul skips the blank after the colon.
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (strncasecmp(head.c_str() + at, "Content-Length:", 15) == 0) {
            return strtoul(head.c_str() + at + 15, nullptr, 10);
        }
    }
    return 0;
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer(unsigned short port) {
    m_listenFd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    // Lets a fixed port be bound again while connections of an earlier server on it are still in
    // TIME_WAIT.
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // For port 0 the system picks the port during bind, and getsockname writes it back into
    // address, from where m_port is read.
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listenFd, 16) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stop();
}

// The thread must start last: it reads the scripts without the lock, which holds only because they
// do not change after this point.
void ScriptedHttpServer::play(std::vector<ServerScript> scripts, ServerScript later) {
    m_scripts = std::move(scripts);
    m_later = std::move(later);
    m_requests.assign(m_scripts.size(), std::string());
    m_thread = std::thread(&ScriptedHttpServer::serve, this);
}

// Returns a copy, because the server thread may replace the text while a request is still
// arriving. Such a request is seen as far as it has come.
std::string ScriptedHttpServer::request(size_t i) const {
    std::lock_guard<std::mutex> scope(m_lock);
    return i < m_requests.size() ? m_requests[i] : std::string();
}

size_t ScriptedHttpServer::connections() const {
    std::lock_guard<std::mutex> scope(m_lock);
    return m_accepted;
}

std::chrono::steady_clock::time_point ScriptedHttpServer::acceptedAt(size_t i) const {
    std::lock_guard<std::mutex> scope(m_lock);
    return i < m_acceptedAt.size() ? m_acceptedAt[i] : std::chrono::steady_clock::time_point();
}

// The order matters: the flag makes the thread leave its loops, join waits for that, and only then
// is the socket closed that the thread polls. A second call finds nothing to join or close, so the
// destructor may follow an explicit stop.
void ScriptedHttpServer::stop() {
    m_stopping = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
    }
}

void ScriptedHttpServer::serve() {
    while (!m_stopping) {
        if (!readable(m_listenFd)) {
            continue;
        }
        int fd = accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        size_t index = 0;
        {
            std::lock_guard<std::mutex> scope(m_lock);
            // Index, accept time and request slot are set under one lock, so a test that sees the
            // connection counted also finds its time. The slot must exist before readRequest
            // stores into it, also for connections beyond the scripts.
            index = m_accepted++;
            m_acceptedAt.push_back(std::chrono::steady_clock::now());
            if (index >= m_requests.size()) {
                m_requests.resize(index + 1);
            }
        }
        // A connection with no script and no "later" steps is closed without its request being
        // read, so its request stays empty.
        if (index < m_scripts.size()) {
            serveConnection(fd, m_scripts[index], index);
        } else if (!m_later.steps.empty()) {
            serveConnection(fd, m_later, index);
        }
        close(fd);
    }
}

void ScriptedHttpServer::serveConnection(int fd, const ServerScript& script, size_t index) {
    int on = 1;
    // Without this, the system could hold small pieces back and join them, and the client would
    // not see them one by one.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (!readRequest(fd, index)) {
        return;
    }
    for (const ScriptStep& step : script.steps) {
        bool goOn = true;
        if (step.kind == ScriptStep::Kind::Close) {
            return;
        }
        if (step.kind == ScriptStep::Kind::Reset) {
            // This only sets the option; the RST goes out when serve closes the socket right after
            // the return.
            reset(fd);
            return;
        }
        if (step.kind == ScriptStep::Kind::Pause) {
            goOn = pause(step.pauseMs);
        } else if (step.pieceSize <= 0) {
            goOn = sendAll(fd, step.bytes.data(), step.bytes.size());
        } else {
            // Ten bytes in pieces of 4 go out as 4, 4 and 2, with a gap after each.
            for (size_t at = 0; goOn && at < step.bytes.size(); at += step.pieceSize) {
                size_t n = std::min(step.bytes.size() - at, static_cast<size_t>(step.pieceSize));
                goOn = sendAll(fd, step.bytes.data() + at, n) && pause(kPieceGapMs);
            }
        }
        if (!goOn) {
            return;
        }
    }
    // A script that runs out without a close or reset leaves it to the client to end the
    // connection.
    holdUntilClosed(fd);
}

// Reads the head up to its empty line and then as many body bytes as it announces.
bool ScriptedHttpServer::readRequest(int fd, size_t index) {
    std::string got;
    size_t headEnd = std::string::npos;
    while (!m_stopping) {
        // With a head of 60 bytes and a Content-Length of 5, the request is complete at 65 bytes.
        // The test stands before the wait, so a body that came along with the head does not wait
        // for more input.
        if (headEnd != std::string::npos && got.size() >= headEnd + requestBodyLength(got)) {
            return true;
        }
        if (!readable(fd)) {
            continue;
        }
        char buffer[4096];
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return false;
        }
        got.append(buffer, n);
        {
            // Stored after each read, so a request that breaks off is still there for the test to
            // look at.
            std::lock_guard<std::mutex> scope(m_lock);
            m_requests[index] = got;
        }
        // Searches all bytes so far, because the empty line may be split between two reads.
        size_t mark = got.find("\r\n\r\n");
        headEnd = mark == std::string::npos ? mark : mark + 4;
    }
    return false;
}

bool ScriptedHttpServer::sendAll(int fd, const char* data, size_t len) {
    while (len > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a connection
        // closed by the client an error here instead of a SIGPIPE that would end the test program.
        ssize_t n = send(fd, data, len, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        len -= n;
    }
    return true;
}

// Sleeps in steps of 1 ms so that stop can cut a long pause short; false then tells the caller to
// drop the remaining steps.
bool ScriptedHttpServer::pause(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !m_stopping;
}

// With a zero linger time, the close that follows sends RST instead of FIN.
void ScriptedHttpServer::reset(int fd) {
    linger abort = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

void ScriptedHttpServer::holdUntilClosed(int fd) {
    while (!m_stopping) {
        if (!readable(fd)) {
            continue;
        }
        char buffer[4096];
        // Bytes that arrive now are thrown away and do not show up in request(); only the client's
        // close, an error or stop ends the wait.
        if (recv(fd, buffer, sizeof(buffer), 0) <= 0) {
            return;
        }
    }
}

}  // namespace nettest
