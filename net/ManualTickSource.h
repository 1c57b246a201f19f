#pragma once

#include <functional>
#include <vector>

#include "net/TickSource.h"

namespace net {

/// A tick source without a timer of its own: its owner advances it, and it makes
/// the calls that fall due. Tests drive it by hand.
class ManualTickSource : public TickSource {
public:
    void start(const void* owner, float interval, std::function<void(float)> tick) override;
    void stop(const void* owner) override;

    /// Lets `seconds` pass and calls each registration once for every interval that has
    /// elapsed (once per advance for an interval of 0); a registration stopped by one of
    /// these calls gets no further call.
    void advance(float seconds);
    /// Returns how many registrations there are.
    int count() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        const void* owner;
        float interval;
        float elapsed;
        std::function<void(float)> tick;
        unsigned long serial;  // tells a replaced registration from its successor
    };

    Entry* find(const void* owner);

    std::vector<Entry> m_entries;
    unsigned long m_nextSerial = 0;
};

}  // namespace net
