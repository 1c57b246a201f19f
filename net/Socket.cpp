#include "net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "net/Clock.h"
#include "net/IpFetcher.h"
#include "net/Log.h"
#include "net/TimeUtil.h"

namespace net {

namespace {

// Room for two ticks of a downloader at 20 MB/s (the kernel doubles it for its own books,
// and caps it at net.core.rmem_max), so a tick drains what has arrived rather than
// waiting for the sender, which stops once the buffer is full.
const int kKernelReceiveBuffer = 4 << 20;

}  // namespace

int setNonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) {
        return -1;
    }
    return 0;
}

int getError() {
    return errno;
}

Socket::Socket() : m_clock(Clock::system()) {}

Socket::~Socket() {
    close();
    finishResolution();
}

void Socket::setClock(const Clock* clock) {
    m_clock = clock ? clock : Clock::system();
}

bool Socket::isIP(const char* text) {
    for (; *text; ++text) {
        if ((*text < '0' || *text > '9') && *text != '.') {
            return false;
        }
    }
    return true;
}

void Socket::connect(const char* host, unsigned short port) {
    close();
    finishResolution();
    ++m_generation;
    m_buffered = 0;  // a new connection never sees bytes of the one before
    m_failure = Failure();
    if (isIP(host)) {
        connectAddress(host, port);
        return;
    }
    LOG_INFO("\xBD\xE2\xCE\xF6\xD3\xF2\xC3\xFB...%s", host);  // 解析域名...%s
    m_port = port;
    m_resolving = true;
    m_connectWhenResolved = true;
    int started = Singleton<IpFetcher>::instance()->start(host);
    if (started != 0) {
        // EBUSY: another socket's resolution is pending, and there is one at a time in the
        // process. Otherwise no thread could be made, and the resolver is of no further use.
        if (started != EBUSY) {
            Singleton<IpFetcher>::release();
        }
        m_resolving = false;
        m_failPending = true;
        m_failure = {Failure::Kind::ConnectFailed, started};
        LOG_INFO("\xBD\xE2\xCE\xF6\xD3\xF2\xC3\xFB\xB4\xED\xCE\xF3...");  // 解析域名错误...
    }
}

void Socket::connectAddress(const char* host, unsigned short port) {
    // 连接服务器, host = %s, port = %d
    LOG_INFO("\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7, host = %s, port = %d", host, port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host, &address.sin_addr) != 1) {
        m_failPending = true;  // digits and dots, but no address: fails like an unknown host
        m_failure = {Failure::Kind::NoSuchHost, 0};
        return;
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    LOG_INFO("m_socket = %d", m_fd);
    if (m_fd < 0) {
        failConnect(Failure::Kind::ConnectFailed, getError());
        return;
    }
    setNonblocking(m_fd);
    // A kernel buffer well above the default lets the peer keep sending while the owner's loop
    // is busy elsewhere, so fewer receives come back empty.
    int kernelBuffer = kKernelReceiveBuffer;
    setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &kernelBuffer, sizeof(kernelBuffer));
    int result = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    LOG_INFO("connect() = %d", result);
    m_connectStart = m_clock->now();
}

bool Socket::update() {
    if (m_failPending) {
        m_failPending = false;
        onConnect(false);
        return false;
    }
    if (m_resolving) {
        parseHostName();
        return false;
    }
    if (m_fd < 0) {
        return false;
    }
    if (!checkConnect()) {
        return false;  // the step that completes a connection does not receive yet
    }
    int room = kBufferSize - m_buffered;
    if (room <= 0) {
        LOG_INFO("recv buffer full!");
        return false;
    }
    ssize_t received = ::recv(m_fd, m_buffer + m_buffered, room, MSG_DONTWAIT);
    if (received < 0) {
        int error = getError();
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
            return false;
        }
        LOG_INFO("recv error nRet = %d", error);
        closeWithEvent(false);
        return false;
    }
    if (received == 0) {
        LOG_INFO("closed by server");
        closeWithEvent(true);
        return false;
    }
    m_buffered += static_cast<int>(received);
    offerBuffer();
    return true;
}

// Offers the held bytes until the handler takes none or none are left; what it leaves stays at
// the buffer's start for the next update.
void Socket::offerBuffer() {
    unsigned generation = m_generation;
    while (m_buffered > 0 && m_fd >= 0) {
        int used = onRecv(m_buffer, m_buffered);
        if (generation != m_generation || used <= 0) {
            return;  // a new connection from the handler, or nothing consumed
        }
        if (used > m_buffered) {
            used = m_buffered;
        }
        memmove(m_buffer, m_buffer + used, m_buffered - used);
        m_buffered -= used;
    }
}

bool Socket::checkConnect() {
    if (m_connected) {
        return true;
    }
    pollfd entry = {m_fd, POLLIN | POLLOUT | POLLPRI, 0};
    int ready = ::poll(&entry, 1, 0);
    if (ready < 0) {
        failConnect(Failure::Kind::ConnectFailed, getError());
    } else if (ready > 0) {
        // A refused or failed attempt also makes the descriptor ready; its error tells them apart.
        int error = 0;
        socklen_t size = sizeof(error);
        getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error == 0) {
            onConnect(true);
        } else {
            failConnect(Failure::Kind::ConnectFailed, error);
        }
    } else if (timeDiff(m_clock->now(), m_connectStart) > kConnectTimeoutMs) {
        LOG_INFO("\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7\xB3\xAC\xCA\xB1");  // 连接服务器超时
        failConnect(Failure::Kind::ConnectFailed, ETIMEDOUT);
    }
    return false;
}

void Socket::parseHostName() {
    std::string ip = Singleton<IpFetcher>::instance()->getIP();
    if (ip.empty()) {
        return;  // still resolving
    }
    finishResolution();
    if (!m_connectWhenResolved) {
        return;  // closed while the name was being resolved
    }
    if (ip == "0") {
        LOG_INFO("\xBD\xE2\xCE\xF6\xD3\xF2\xC3\xFB\xB4\xED\xCE\xF3...");  // 解析域名错误...
        failConnect(Failure::Kind::NoSuchHost, 0);
        return;
    }
    LOG_INFO("\xBD\xE2\xCE\xF6\xD3\xF2\xC3\xFB\xB3\xC9\xB9\xA6...");  // 解析域名成功...
    connect(ip.c_str(), m_port);
}

// Ends this socket's resolution; blocks only when it is still running (connect or destruction
// in the middle of a lookup).
void Socket::finishResolution() {
    if (!m_resolving) {
        return;
    }
    Singleton<IpFetcher>::instance()->wait();
    Singleton<IpFetcher>::release();
    m_resolving = false;
}

void Socket::onConnect(bool ok) {
    if (ok) {
        m_connected = true;
        LOG_INFO("\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7\xB3\xC9\xB9\xA6");  // 连接服务器成功
    } else {
        LOG_INFO("\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7\xCA\xA7\xB0\xDC");  // 连接服务器失败
        close();
    }
    if (m_handler) {
        m_handler->onConnect(ok);
    }
}

void Socket::failConnect(Failure::Kind kind, int code) {
    m_failure = {kind, code};
    onConnect(false);
}

int Socket::onRecv(unsigned char* data, int len) {
    return m_handler ? m_handler->onReceive(data, len) : 0;
}

void Socket::send(unsigned char* data, int len) {
    if (m_fd < 0) {
        return;
    }
    // No SIGPIPE: a peer that has gone is reported as a failed send, not by ending the process.
    ssize_t sent = ::send(m_fd, data, len, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent != len) {
        // send() error，len=%d, nRet=%d
        LOG_INFO("send() error\xA3\xAClen=%d, nRet=%d", len, static_cast<int>(sent));
        closeWithEvent(false);
    }
}

void Socket::closeWithEvent(bool byPeer) {
    m_closedByPeer = byPeer;
    close();
    if (m_handler) {
        m_handler->onClose();
    }
}

void Socket::close() {
    m_failPending = false;
    m_connectWhenResolved = false;
    if (m_fd < 0) {
        return;
    }
    ::close(m_fd);
    m_connected = false;
    m_fd = -1;
    LOG_INFO("Socket::close()");
}

}  // namespace net
