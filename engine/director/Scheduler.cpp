/*
 * Keeps timers as entries in a list and, on each update, passes the frame time to those that are
 * neither paused nor removed, calling the ones that fall due. While update runs, new entries
 * collect in a second list and cancelled ones are only flagged; both are settled after the loop.
 * This keeps the running callback's entry in place whatever it schedules or cancels.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {
// Frame times are sums of floats: 30 frames of 1/60 s must count as 0.5 s.
const double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval,
                         const std::string& key, bool paused) {
    add({std::move(callback), target, key, interval, 0, false, paused, false});
}

void Scheduler::scheduleOnce(std::function<void(float)> callback, Ref* target, float delay,
                             const std::string& key, bool paused) {
    add({std::move(callback), target, key, delay, 0, true, paused, false});
}

void Scheduler::add(Entry entry) {
    // Flags an earlier entry with the same key and target, so scheduling again starts from zero
    // elapsed time.
    unschedule(entry.key, entry.target.get());
    (m_updating ? m_added : m_entries).push_back(std::move(entry));
}

template <typename Change>
void Scheduler::forEntriesOf(const Ref* target, Change change) {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& entry : *list) {
            if (entry.target.get() == target) {
                change(entry);
            }
        }
    }
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    forEntriesOf(target, [&key](Entry& entry) { entry.removed |= entry.key == key; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    forEntriesOf(target, [](Entry& entry) { entry.removed = true; });
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&m_entries, &m_added}) {
        for (Entry& entry : *list) {
            entry.removed = true;
        }
    }
    // Clearing during an update would destroy the callback that is running, so then the flags
    // alone count and update erases the entries.
    if (!m_updating) {
        m_entries.clear();
        m_added.clear();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (const auto* list : {&m_entries, &m_added}) {
        for (const Entry& entry : *list) {
            if (entry.target.get() == target && entry.key == key && !entry.removed) {
                return true;
            }
        }
    }
    return false;
}

void Scheduler::pauseTarget(Ref* target) {
    forEntriesOf(target, [](Entry& entry) { entry.paused = true; });
}

void Scheduler::resumeTarget(Ref* target) {
    forEntriesOf(target, [](Entry& entry) { entry.paused = false; });
}

void Scheduler::update(float dt) {
    m_updating = true;
    // Index loop: callbacks may schedule (into m_added) but never reallocate m_entries.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].removed && !m_entries[i].paused) {
            fire(m_entries[i], dt);
        }
    }
    m_updating = false;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return e.removed; }),
                    m_entries.end());
    // Entries scheduled by callbacks join only now, so their time starts with the next update.
    for (Entry& entry : m_added) {
        if (!entry.removed) {
            m_entries.push_back(std::move(entry));
        }
    }
    m_added.clear();
}

void Scheduler::fire(Entry& entry, float dt) {
    // Repeating entries with no interval must return here: the loop below could run forever on an
    // interval of 0.
    if (entry.interval <= 0 && !entry.once) {
        entry.callback(dt);
        return;
    }
    entry.elapsed += dt;
    if (entry.once) {
        if (entry.elapsed + kTimeEpsilon >= entry.interval) {
            // Flagged before the call, so isScheduled already answers false inside the callback.
            entry.removed = true;
            entry.callback(static_cast<float>(entry.elapsed));
        }
        return;
    }
    // A long frame owes several ticks of a short timer; pay them all.
    while (!entry.removed && !entry.paused && entry.elapsed + kTimeEpsilon >= entry.interval) {
        // With interval 0.1 and 0.25 elapsed, two calls are made and about 0.05 carries over. The
        // loop condition is checked again after each call, so a callback that pauses or
        // unschedules its own entry stops the rest.
        entry.elapsed -= entry.interval;
        entry.callback(static_cast<float>(entry.interval));
    }
}

}  // namespace engine
