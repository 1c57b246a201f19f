#pragma once

#include <cstddef>
#include <map>
#include <tuple>

#include "engine/backend/sdl/SoftwareBlend.h"

namespace engine {

/// Parts of one picture scaled and turned the way they are drawn, each made on first use
/// and kept premultiplied: SDL's software renderer would turn the picture into two new
/// surfaces on every turned draw, and particles are drawn turned all the time. Turns are
/// rounded to the nearest of kTurns steps, which a spinning particle's look does not show.
class TurnedCopies {
public:
    static constexpr int kTurns = 24;
    /// Copies kept before they are all dropped and made afresh as drawn.
    static constexpr size_t kMostCopies = 1024;
    /// The largest width or height made; a particle is far smaller, and a larger draw is
    /// left to SDL rather than kept.
    static constexpr int kLargestSide = 512;

    /// Copies of `picture` (not owned, outlives this; 32-bit ARGB or RGB).
    explicit TurnedCopies(const SDL_Surface* picture) : m_picture(picture) {}

    /// The `source` pixels of the picture scaled to `width` x `height` and turned clockwise
    /// by `degrees`, centred in a transparent picture just large enough; owned here, valid
    /// until the next call. Null when the source lies outside the picture or the size is
    /// empty or above kLargestSide.
    const PremultipliedPicture* get(const SDL_Rect& source, int width, int height, double degrees);

    /// Number of copies kept now.
    size_t size() const { return m_copies.size(); }

private:
    using Key = std::tuple<int, int, int, int, int, int, int>;  // source, size, turn

    PremultipliedPicture make(const SDL_Rect& source, int width, int height, int turn) const;

    const SDL_Surface* m_picture;
    std::map<Key, PremultipliedPicture> m_copies;
};

}  // namespace engine
