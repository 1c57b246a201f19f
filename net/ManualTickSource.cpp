/*
 * Keeps one timed registration per owner and calls the due ones from advance(), which credits the
 * time to every entry before making any call.
 */
#include "net/ManualTickSource.h"

#include <algorithm>

namespace net {

void ManualTickSource::start(const void* owner, float interval, std::function<void(float)> tick) {
    stop(owner);
    m_entries.push_back(Entry{owner, interval, 0.0f, std::move(tick), m_nextSerial++});
}

void ManualTickSource::stop(const void* owner) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry& e) { return e.owner == owner; }),
                    m_entries.end());
}

ManualTickSource::Entry* ManualTickSource::find(const void* owner) {
    for (Entry& entry : m_entries) {
        if (entry.owner == owner) {
            return &entry;
        }
    }
    return nullptr;
}

void ManualTickSource::advance(float seconds) {
    // Calls may start and stop registrations, so each is looked up again
    // before every call instead of holding on to the vector.
    std::vector<std::pair<const void*, unsigned long>> due;
    for (Entry& entry : m_entries) {
        entry.elapsed += seconds;
        due.emplace_back(entry.owner, entry.serial);
    }
    for (const auto& [owner, serial] : due) {
        // The serial differs once a callback has restarted the owner, so the new registration gets
        // no call for time that passed before it.
        for (Entry* entry = find(owner); entry && entry->serial == serial; entry = find(owner)) {
            if (entry->interval <= 0.0f) {  // every advance, like a per-frame call
                // The call runs on a copy, since the callback may stop its own registration and
                // destroy the stored function.
                std::function<void(float)> tick = entry->tick;
                tick(seconds);
                break;
            }
            if (entry->elapsed < entry->interval) {
                break;
            }
            // Subtracting keeps the remainder: an interval of 0.5 advanced by 1.25 gives two calls
            // and leaves 0.25.
            entry->elapsed -= entry->interval;
            std::function<void(float)> tick = entry->tick;
            tick(entry->interval);
        }
    }
}

}  // namespace net
