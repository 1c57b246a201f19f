#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

/// Shows part of a sprite's picture as a percentage: a bar that grows from
/// its midpoint along the axes of its change rate. With midpoint (0, 0.5) and
/// change rate (1, 0), p percent shows the left p % of the picture. Its
/// content size is the sprite's; anchored at its centre.
class ProgressTimer : public Node {
public:
    /// The ways a timer can cut the picture; the bar is the one there is.
    enum class Type { Bar };

    /// A new autoreleased timer over `sprite` (retained, not a child: the
    /// timer draws its picture), at 0 percent; null when `sprite` is null.
    static ProgressTimer* create(Sprite* sprite);

    /// Chooses how the picture is cut (a bar).
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    /// The fixed point of the bar, as a fraction of the picture (0 to 1 each).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    /// How much each axis grows with the percentage (0 keeps it whole, 1 grows it fully).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    /// Sets the part shown, clamped to 0 to 100.
    void setPercentage(float percentage);
    /// The part shown, 0 to 100.
    float getPercentage() const { return m_percentage; }
    /// The sprite drawn (held by the timer).
    Sprite* getSprite() const { return m_sprite.get(); }

    /// The part of the content box shown now (y up).
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    explicit ProgressTimer(Sprite* sprite);

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    float m_percentage = 0;
};

}  // namespace engine
