#pragma once

namespace engine {

/// A point or a vector in design units.
struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2() = default;
    Vec2(float ax, float ay) : x(ax), y(ay) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
};

}  // namespace engine
