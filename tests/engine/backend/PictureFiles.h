#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace backendtest {

/// One filled rectangle of a test picture, in pixels, origin top left.
struct Patch {
    engine::Rect rect;
    engine::Color4B color;
};

/// Writes a `width` x `height` PNG at `path`: transparent, with `patches` painted in
/// order; returns false when it cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<Patch>& patches);

/// A PNG read back: its size and pixels.
class Picture {
public:
    /// Reads the PNG at `path`; isLoaded() tells whether that worked.
    explicit Picture(const std::string& path);

    bool isLoaded() const { return m_width > 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    /// The pixel at (x, y), origin top left.
    engine::Color4B at(int x, int y) const { return m_pixels[y * m_width + x]; }
    /// Whether the two pictures have the same size and pixels.
    bool operator==(const Picture& other) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<engine::Color4B> m_pixels;
};

}  // namespace backendtest
