/*
 * Serves scaled and turned picture parts from a map filled on demand. A request is checked against
 * the picture's bounds and the size limit, its angle is rounded to a step, and the resulting key
 * either finds a kept copy or has one sampled pixel by pixel from the surface.
 */
#include "engine/backend/sdl/TurnedCopies.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

const double kPi = 3.14159265358979323846;

/// The step of kTurns nearest to `degrees`, from 0 to kTurns - 1.
int nearestTurn(double degrees) {
    // The remainder keeps the sign of the angle, so negative steps are shifted up: -15 degrees
    // gives -1, then 23, while 355 rounds to 24 and wraps to 0.
    long step = std::lround(degrees * TurnedCopies::kTurns / 360.0) % TurnedCopies::kTurns;
    return static_cast<int>(step < 0 ? step + TurnedCopies::kTurns : step);
}

Uint32 pixelAt(const SDL_Surface* surface, int x, int y) {
    // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

}  // namespace

const PremultipliedPicture* TurnedCopies::get(const SDL_Rect& source, int width, int height,
                                              double degrees) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 ||
        source.x + source.w > m_picture->w || source.y + source.h > m_picture->h) {
        return nullptr;
    }
    int turn = nearestTurn(degrees);
    Key key{source.x, source.y, source.w, source.h, width, height, turn};
    auto found = m_copies.find(key);
    if (found == m_copies.end()) {
        // Emptying the map destroys every copy, including one returned by an earlier call.
        if (m_copies.size() >= kMostCopies) {
            m_copies.clear();
        }
        found = m_copies.emplace(key, make(source, width, height, turn)).first;
    }
    return &found->second;
}

PremultipliedPicture TurnedCopies::make(const SDL_Rect& source, int width, int height,
                                        int turn) const {
    double radians = turn * 2 * kPi / kTurns;
    double c = std::cos(radians), s = std::sin(radians);
    PremultipliedPicture copy;
    // The small subtraction stops rounding noise in the sine and cosine from adding an empty
    // column or row; 10 x 20 at step 6 becomes 20 x 10.
    copy.width = static_cast<int>(std::ceil(std::fabs(width * c) + std::fabs(height * s) - 1e-9));
    copy.height = static_cast<int>(std::ceil(std::fabs(width * s) + std::fabs(height * c) - 1e-9));
    copy.pixels.assign(static_cast<size_t>(copy.width) * copy.height, 0);
    // Without an alpha mask the top byte carries no alpha, so it is forced to 255 before
    // premultiplying.
    const Uint32 opaque = m_picture->format->Amask ? 0 : 0xFF000000;
    for (int y = 0; y < copy.height; ++y) {
        for (int x = 0; x < copy.width; ++x) {
            // The pixel's centre turned back (rows grow downwards, so the turn is
            // clockwise), in the unturned part's pixels from its top left.
            double dx = x + 0.5 - copy.width / 2.0, dy = y + 0.5 - copy.height / 2.0;
            double u = dx * c + dy * s + width / 2.0, v = dy * c - dx * s + height / 2.0;
            // Pixels failing this stay transparent, and the bounds keep the lookup inside the
            // source: with 8 source pixels drawn 16 wide, u = 15.5 reads column 7.
            if (u >= 0 && v >= 0 && u < width && v < height) {
                Uint32 texel = pixelAt(m_picture, source.x + static_cast<int>(u * source.w / width),
                                       source.y + static_cast<int>(v * source.h / height));
                copy.pixels[static_cast<size_t>(y) * copy.width + x] =
                    premultiplied(texel | opaque);
            }
        }
    }
    return copy;
}

}  // namespace engine
