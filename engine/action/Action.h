#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

/// Something that changes a node over a duration (0 for an instant action).
/// The action manager calls `step` every frame; `update(t)` sets the node to
/// the state at fraction t of the duration, and the last call is always
/// `update(1)`, so an action ends exactly at its end state whatever the frame times.
class Action : public Ref {
public:
    /// Remembers `target` and the start state; restarts the clock.
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` seconds.
    virtual void step(float dt);
    /// Sets the state at fraction `t` (0 to 1) of the duration.
    virtual void update(float t) = 0;
    /// True once the whole duration has passed.
    virtual bool isDone() const;
    /// Called once when the action ends or is removed.
    virtual void stop() {}

    /// Length in seconds.
    float getDuration() const { return m_duration; }
    /// Seconds run since the start, beyond the duration if the last frame overshot.
    double getElapsed() const { return m_elapsed; }
    /// The node the action runs on (not retained by the action), or null before the start.
    Node* getTarget() const { return m_target; }

protected:
    explicit Action(float duration) : m_duration(duration < 0 ? 0 : duration) {}

    /// The parts of a sequence or spawn, each retained; empty when one of them is null.
    static std::vector<RefPtr<Action>> holdParts(std::initializer_list<Action*> parts);

    Node* m_target = nullptr;

private:
    float m_duration;
    double m_elapsed = 0;
};

}  // namespace engine
