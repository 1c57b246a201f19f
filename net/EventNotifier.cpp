#include "net/EventNotifier.h"

#include <algorithm>

namespace net {

void EventNotifier::regEventHandler(IEventHandler* handler) {
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end()) {
        m_handlers.push_back(handler);
    }
}

void EventNotifier::unregEventHandler(IEventHandler* handler) {
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

void EventNotifier::notifyEvent(int event, void* data) {
    // By index, re-reading the size each time: handlers may change the list.
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i]->handleEvent(event, data) != 0) {
            return;
        }
    }
}

}  // namespace net
