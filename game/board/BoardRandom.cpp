#include "game/board/BoardRandom.h"

namespace {

// The generator's multiplier, increment and modulus: X' = (a X + c) mod 2^48.
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kStateMask = (1ULL << 48) - 1;
// srand48 puts the seed's low 32 bits above this fixed low word.
constexpr std::uint64_t kSeedLowWord = 0x330E;

}  // namespace

BoardRandom::BoardRandom(long seed)
    : m_state(((static_cast<std::uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | kSeedLowWord) {}

long BoardRandom::next() {
    m_state = (kMultiplier * m_state + kIncrement) & kStateMask;
    return static_cast<long>(m_state >> 17);
}

double BoardRandom::unit() {
    return static_cast<double>(next()) / 2147483648.0;
}

int BoardRandom::pick(int n) {
    return static_cast<int>(n * unit());
}

int BoardRandom::colour(int colours) {
    return 1 + pick(colours);
}

int BoardRandom::artVariant() {
    return static_cast<int>(next() % 4) + 1;
}
