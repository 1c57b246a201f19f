#include "net/Mutex.h"

namespace net {

Mutex::Mutex() {
    pthread_mutex_init(&m_mutex, nullptr);
}

Mutex::~Mutex() {
    pthread_mutex_destroy(&m_mutex);
}

void Mutex::lock() {
    pthread_mutex_lock(&m_mutex);
    m_owner.store(pthread_self());
}

bool Mutex::tryLock() {
    if (pthread_mutex_trylock(&m_mutex) != 0) {
        return false;
    }
    m_owner.store(pthread_self());
    return true;
}

int Mutex::unlock() {
    // Cleared before the release, so no other thread can ever find a stale id.
    m_owner.store(pthread_t{});
    return pthread_mutex_unlock(&m_mutex);
}

pthread_t Mutex::getThreadId() const {
    return m_owner.load();
}

}  // namespace net
