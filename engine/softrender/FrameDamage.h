#pragma once

#include <cstddef>
#include <vector>

#include "engine/softrender/DrawKey.h"
#include "engine/softrender/PixelRect.h"

namespace engine {

/// Which pixels of a frame differ from the last one's, told from the two frames' lists of
/// draws: a frame drawn onto a target that still holds the last one needs only those
/// pixels drawn again (each clipped to them), and gives the very pixels of drawing it whole.
///
/// The draws both frames make, in the same order among themselves, change nothing; every
/// other draw of either frame damages the pixels it may touch. A pixel outside the damage is
/// touched by the same draws in the same order in both frames, so it keeps its value.
class FrameDamage {
public:
    /// Damage of at most this share of the target is drawn in rectangles; more, whole.
    static constexpr double kMostPartialShare = 0.8;
    /// The damage is held in at most this many rectangles: past that, each new one is
    /// merged into the one it grows least.
    static constexpr size_t kMostRects = 24;

    /// Frames on the pixels `bounds` of a target.
    explicit FrameDamage(const PixelRect& bounds) : m_bounds(bounds) {}

    /// Starts a frame's list of draws.
    void beginFrame() { m_draws.clear(); }
    /// One draw of the frame, which may touch the pixels `touched`.
    void add(const DrawKey& key, const PixelRect& touched);
    /// Ends the frame's list: the rectangles to draw again, or the whole target (one rect)
    /// after the first frame, forget(), or damage too large to be worth cutting up. Empty
    /// when the frame draws what the last one did.
    std::vector<PixelRect> endFrame();
    /// Makes the next frame be drawn whole: the target no longer holds the last frame.
    void forget() { m_lastKnown = false; }

private:
    struct Draw {
        DrawKey key;
        size_t hash;
        PixelRect touched;
    };
    /// Marks which draws of the last frame and of this one are the same, in the same order.
    void match(std::vector<bool>& lastMatched, std::vector<bool>& nowMatched) const;
    void damage(std::vector<PixelRect>& rects, const PixelRect& touched) const;

    PixelRect m_bounds;
    std::vector<Draw> m_draws;  // this frame's
    std::vector<Draw> m_last;   // the last frame's
    bool m_lastKnown = false;
};

}  // namespace engine
