/*
 * Runs one blocking IPv4 lookup on its own thread: start() stores the host and launches run(),
 * which publishes its answer under m_lock for getIP() to poll.
 */
#include "net/IpFetcher.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/AutoMutex.h"

namespace net {

IpFetcher::~IpFetcher() {
    wait();
}

int IpFetcher::start(const char* host) {
    if (m_started) {
        return EBUSY;  // the host it resolves must not change under the running thread
    }
    // Never cleared, so one object serves one lookup, even when Thread::start() fails.
    m_started = true;
    m_host = host;
    return Thread::start();
}

void IpFetcher::run() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Stays "0" on every failure path, so a poller can tell a failed lookup from one still
    // running.
    std::string result = "0";
    if (getaddrinfo(m_host.c_str(), nullptr, &hints, &found) == 0 && found) {
        char dotted[INET_ADDRSTRLEN] = {};
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof(dotted))) {
            result = dotted;
        }
    }
    if (found) {
        freeaddrinfo(found);
    }
    AutoMutex scope(&m_lock);
    m_result = result;
}

std::string IpFetcher::getIP() {
    AutoMutex scope(&m_lock);
    return m_result;
}

}  // namespace net
