/*
 * Makes and caches resized, mirrored and turned copies of one picture's parts. A request is
 * checked by fits(), then looked up by source, size and turn; on a miss make() samples the picture
 * and keep() stores the result. An unmirrored copy at turn 0 has the same key in get() and
 * getScaled(), so either finds what the other made. A returned pointer lasts only until a later
 * keep() drops the copies.
 */
#include "engine/softrender/TurnedCopies.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

const double kPi = 3.14159265358979323846;

/// The step of kTurns nearest to `degrees`, from 0 to kTurns - 1.
int nearestTurn(double degrees) {
    // A step is 15 degrees: 355 rounds to 24, which wraps to 0.
    long step = std::lround(degrees * TurnedCopies::kTurns / 360.0) % TurnedCopies::kTurns;
    // The remainder keeps its sign: -20 degrees gives -1, so turn 23.
    return static_cast<int>(step < 0 ? step + TurnedCopies::kTurns : step);
}

}  // namespace

size_t TurnedCopies::KeyHash::operator()(const Key& key) const {
    const auto [x, y, w, h, width, height, turn] = key;
    uint64_t mixed = 0;
    for (int part : {x, y, w, h, width, height, turn}) {
        // Multiplying carries bits only upwards, so the return folds the high half into the low
        // one.
        mixed = (mixed ^ static_cast<uint32_t>(part)) * 0x100000001B3ull;  // FNV-1a's prime
    }
    return static_cast<size_t>(mixed ^ (mixed >> 32));
}

bool TurnedCopies::fits(const PixelRect& source, int width, int height) const {
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
           m_picture.holds(source);
}

const PremultipliedPicture* TurnedCopies::get(const PixelRect& source, int width, int height,
                                              double degrees, bool mirrored) {
    if (!fits(source, width, height)) {
        return nullptr;
    }
    // Rounding before the key lets 40 and 50 degrees share turn 3.
    const int turn = nearestTurn(degrees);
    // Mirrored copies are told apart by a turn past the last: they share nothing.
    Key key{source.x, source.y, source.w, source.h, width, height, turn + (mirrored ? kTurns : 0)};
    auto found = m_copies.find(key);
    return found != m_copies.end() ? &found->second
                                   : &keep(key, source, width, height, turn, mirrored);
}

const PremultipliedPicture* TurnedCopies::getScaled(const PixelRect& source, int width,
                                                    int height) {
    // fits() goes first: it bounds both sides, so the product cannot overflow.
    if (!fits(source, width, height) || width * height > kLargestScaledArea) {
        return nullptr;
    }
    Key key{source.x, source.y, source.w, source.h, width, height, 0};
    auto found = m_copies.find(key);
    if (found != m_copies.end()) {
        return &found->second;
    }
    // Erasing tells a second request from a first. Once the copies are dropped, a size must again
    // be asked for twice.
    if (m_asked.erase(key) == 0) {
        if (m_asked.size() >= kMostCopies) {
            m_asked.clear();
        }
        m_asked.insert(key);
        return nullptr;
    }
    return &keep(key, source, width, height, 0, false);
}

const PremultipliedPicture& TurnedCopies::keep(const Key& key, const PixelRect& source, int width,
                                               int height, int turn, bool mirrored) {
    PremultipliedPicture copy = make(source, width, height, turn, mirrored);
    // The copy is counted before it is stored, so neither limit is passed. Clearing destroys every
    // earlier copy.
    if (m_copies.size() >= kMostCopies || m_pixels + copy.pixels.size() > kMostPixels) {
        m_copies.clear();
        m_pixels = 0;
    }
    m_pixels += copy.pixels.size();
    return m_copies.emplace(key, std::move(copy)).first->second;
}

PremultipliedPicture TurnedCopies::make(const PixelRect& source, int width, int height, int turn,
                                        bool mirrored) const {
    if (turn == 0 && !mirrored) {
        return m_picture.scaledPart(source, width, height);
    }
    double radians = turn * 2 * kPi / kTurns;
    double c = std::cos(radians), s = std::sin(radians);
    PremultipliedPicture copy;
    // Without the 1e-9, the sine's rounding error at a half turn would make a 10 x 20 part 11
    // wide.
    copy.width = static_cast<int>(std::ceil(std::fabs(width * c) + std::fabs(height * s) - 1e-9));
    copy.height = static_cast<int>(std::ceil(std::fabs(width * s) + std::fabs(height * c) - 1e-9));
    copy.pixels.assign(static_cast<size_t>(copy.width) * copy.height, 0);
    for (int y = 0; y < copy.height; ++y) {
        for (int x = 0; x < copy.width; ++x) {
            // The pixel's centre turned back (rows grow downwards, so the turn is
            // clockwise), in the unturned part's pixels from its top left.
            double dx = x + 0.5 - copy.width / 2.0, dy = y + 0.5 - copy.height / 2.0;
            double u = dx * c + dy * s + width / 2.0, v = dy * c - dx * s + height / 2.0;
            // Pixels whose centre falls outside the part stay 0, transparent.
            if (u >= 0 && v >= 0 && u < width && v < height) {
                int column = static_cast<int>(u * source.w / width);
                // Mirroring comes before the turn: with source.w 8 and width 4, u = 1.5 gives
                // column 3, or 4 mirrored.
                int px = source.x + (mirrored ? source.w - 1 - column : column);
                int py = source.y + static_cast<int>(v * source.h / height);
                copy.pixels[static_cast<size_t>(y) * copy.width + x] =
                    m_picture.pixels[static_cast<size_t>(py) * m_picture.width + px];
            }
        }
    }
    return copy;
}

}  // namespace engine
