#pragma once

#include <deque>

#include "net/AutoMutex.h"
#include "net/Mutex.h"

namespace net {

/// A locked first-in-first-out queue of pointers, for any number of producer and
/// consumer threads. It never deletes what the pointers point to: whoever pops an
/// item owns it.
///
///     MsgQueue<NET_MSG*> queue;
///     queue.pushBack(new NET_MSG(...));              // producer hands the item over
///     while (NET_MSG* msg = queue.popFront()) { ...; delete msg; }  // consumer owns it
template <typename T>
class MsgQueue {
public:
    /// Appends item at the end; the queue keeps the pointer, not the object.
    void pushBack(const T& item) {
        AutoMutex scope(&m_lock);
        m_items.push_back(item);
    }

    /// Removes and returns the first item (the caller now owns it), or a null
    /// (value-initialised) T when the queue is empty.
    T popFront() {
        AutoMutex scope(&m_lock);
        if (m_items.empty()) {
            return T();
        }
        T item = m_items.front();
        m_items.pop_front();
        return item;
    }

private:
    std::deque<T> m_items;
    Mutex m_lock;
};

}  // namespace net
