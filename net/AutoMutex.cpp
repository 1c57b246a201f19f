/*
 * Compares the mutex's recorded holder with the calling thread before locking, and remembers in
 * m_acquired whether the destructor has to unlock.
 */
#include "net/AutoMutex.h"

namespace net {

AutoMutex::AutoMutex(Mutex* mutex) : m_mutex(*mutex) {
    pthread_t owner = m_mutex.getThreadId();
    if (owner != pthread_t{} && pthread_equal(owner, pthread_self())) {
        return;
    }
    m_mutex.lock();
    m_acquired = true;
}

AutoMutex::~AutoMutex() {
    if (m_acquired) {
        m_mutex.unlock();
    }
}

}  // namespace net
