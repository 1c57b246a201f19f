#pragma once

#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/softrender/PixelRect.h"
#include "engine/softrender/PremultipliedPicture.h"

namespace engine {

/// Parts of one picture scaled, turned and mirrored the way they are drawn, each kept once
/// made: particles are drawn turned all the time, and tiles growing back go through the
/// same sizes again and again. Turns are rounded to the nearest of kTurns steps, which a
/// spinning particle's look does not show.
class TurnedCopies {
public:
    static constexpr int kTurns = 24;
    /// Copies, and pixels in all of them, kept before they are all dropped and made afresh
    /// as drawn.
    static constexpr size_t kMostCopies = 1024;
    static constexpr size_t kMostPixels = size_t{4} << 20;
    /// The largest width or height made; a particle is far smaller, and a larger draw is
    /// left to the backend's own drawing rather than kept.
    static constexpr int kLargestSide = 512;
    /// The most pixels of a scaled copy: tiles and particles come back to their sizes time
    /// and again, a dialog popping in goes through its sizes once or twice, and a copy of
    /// a large picture costs as much to make as to draw it from the picture.
    static constexpr int kLargestScaledArea = 128 * 128;

    /// Copies of `picture` (not owned, outlives this).
    explicit TurnedCopies(const PremultipliedPicture& picture) : m_picture(picture) {}

    /// The `source` pixels of the picture scaled to `width` x `height`, mirrored across when
    /// `mirrored`, and turned clockwise by `degrees`, centred in a transparent picture just
    /// large enough; owned here, valid until the next call. Null when the source lies
    /// outside the picture or the size is empty or above kLargestSide.
    const PremultipliedPicture* get(const PixelRect& source, int width, int height, double degrees,
                                    bool mirrored = false);
    /// The `source` pixels scaled to `width` x `height`, as get() without a turn, but only
    /// from the second time that size is asked for: null the first time, when drawing
    /// straight from the picture costs less than making a copy that may never be used again,
    /// and null for a copy above kLargestScaledArea.
    const PremultipliedPicture* getScaled(const PixelRect& source, int width, int height);

    /// Number of copies kept now.
    size_t size() const { return m_copies.size(); }

private:
    using Key = std::tuple<int, int, int, int, int, int, int>;  // source, size, turn and mirror
    /// Particles look their copies up by the hundred every frame.
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    /// Whether the copy is one this class makes.
    bool fits(const PixelRect& source, int width, int height) const;
    const PremultipliedPicture& keep(const Key& key, const PixelRect& source, int width, int height,
                                     int turn, bool mirrored);
    PremultipliedPicture make(const PixelRect& source, int width, int height, int turn,
                              bool mirrored) const;

    const PremultipliedPicture& m_picture;
    std::unordered_map<Key, PremultipliedPicture, KeyHash> m_copies;
    size_t m_pixels = 0;                       // in all of m_copies
    std::unordered_set<Key, KeyHash> m_asked;  // scaled sizes asked for once, not made
};

}  // namespace engine
