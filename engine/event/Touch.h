#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger (or the mouse) on the screen, in design units.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getId() const { return m_id; }
    /// Where the touch is now.
    Vec2 getLocation() const { return m_location; }
    /// Where it was before the last move.
    Vec2 getPreviousLocation() const { return m_previous; }
    /// Where it began.
    Vec2 getStartLocation() const { return m_start; }
    /// The movement of the last step.
    Vec2 getDelta() const { return m_location - m_previous; }
    /// Records a move to `location`.
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

}  // namespace engine
