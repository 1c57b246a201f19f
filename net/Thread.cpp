#include "net/Thread.h"

#include <cerrno>

namespace net {

int Thread::start() {
    if (m_started) {
        return EBUSY;
    }
    int result = pthread_create(&m_handle, nullptr, &Thread::threadProc, this);
    m_started = result == 0;
    return result;
}

int Thread::wait() {
    if (!m_started) {
        return 0;
    }
    int result = pthread_join(m_handle, nullptr);
    // A joined handle is dead; joining it again would be undefined.
    m_started = false;
    m_handle = pthread_t{};
    return result;
}

void* Thread::threadProc(void* arg) {
    static_cast<Thread*>(arg)->run();
    return nullptr;
}

}  // namespace net
