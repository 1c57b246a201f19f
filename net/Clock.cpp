/*
 * Supplies the real clock by passing each reading on to getCurrentTime().
 */
#include "net/Clock.h"

#include "net/TimeUtil.h"

namespace net {

namespace {

class SystemClock : public Clock {
public:
    timeval now() const override { return getCurrentTime(); }
};

}  // namespace

const Clock* Clock::system() {
    // Created at the first call; having no state, it can serve all callers.
    static const SystemClock clock;
    return &clock;
}

}  // namespace net
