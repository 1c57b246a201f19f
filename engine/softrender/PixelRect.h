#pragma once

#include <algorithm>

namespace engine {

/// `value` rounded to the nearest whole pixel, halves away from zero as std::lround does,
/// without its call: every drawn quad rounds its corners.
inline int nearestPixel(float value) {
    constexpr float kFar = 1e9f;  // far off any target: beyond it, and not a number, alike
    if (!(value > -kFar && value < kFar)) {
        return value > 0 ? static_cast<int>(kFar) : -static_cast<int>(kFar);
    }
    const double exact = value;  // a float and a half add up exactly in a double
    return value >= 0 ? static_cast<int>(exact + 0.5) : -static_cast<int>(0.5 - exact);
}

/// A rectangle of whole pixels, rows growing downwards from its top left (x, y).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool isEmpty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    /// The pixels in both; empty (0 x 0) when they share none.
    PixelRect intersection(const PixelRect& o) const {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return r > left && b > top ? PixelRect{left, top, r - left, b - top} : PixelRect{};
    }
    /// The smallest rectangle around both; an empty one counts as nothing.
    PixelRect united(const PixelRect& o) const {
        if (isEmpty()) {
            return o;
        }
        if (o.isEmpty()) {
            return *this;
        }
        const int left = std::min(x, o.x), top = std::min(y, o.y);
        return PixelRect{left, top, std::max(right(), o.right()) - left,
                         std::max(bottom(), o.bottom()) - top};
    }
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

}  // namespace engine
