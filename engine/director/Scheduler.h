#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Ref;

/// Calls functions on behalf of reference-counted targets as frame time passes:
/// per-frame calls, repeating timers and one-shot delayed calls. A target is
/// retained while it has something scheduled.
///
///     scheduler->schedule([this](float dt) { tick(dt); }, this, 0.1f, "tick");
///     ...
///     scheduler->unschedule("tick", this);
class Scheduler {
public:
    /// Calls `callback(elapsed)` every `interval` seconds (every frame for 0)
    /// until unscheduled; `key` is unique per target and replaces an earlier one.
    void schedule(std::function<void(float)> callback, Ref* target, float interval,
                  const std::string& key, bool paused = false);
    /// Calls `callback(delay)` once, in the frame that reaches `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, Ref* target, float delay,
                      const std::string& key, bool paused = false);
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    /// Drops everything scheduled for every target.
    void unscheduleAll();
    /// Whether `key` is scheduled for `target`.
    bool isScheduled(const std::string& key, const Ref* target) const;

    /// Holds every entry of `target` (time does not pass for them) until resumed.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

    /// Advances time by `dt` seconds and makes the calls that fall due.
    void update(float dt);

private:
    struct Entry {
        std::function<void(float)> callback;
        RefPtr<Ref> target;
        std::string key;
        double interval = 0;
        double elapsed = 0;
        bool once = false;
        bool paused = false;
        bool removed = false;
    };

    void add(Entry entry);
    /// Applies `change` to every entry of `target`.
    template <typename Change>
    void forEntriesOf(const Ref* target, Change change);
    void fire(Entry& entry, float dt);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;  // scheduled during update(); joins after it
    bool m_updating = false;
};

}  // namespace engine
