#pragma once

#include <cstdint>

/// The random source of one level: the C library's 48-bit generator as lrand48() draws
/// after srand48(seed), with its state held here, so a level repeats from its seed and no
/// other draw in the process disturbs it. A level seeds it with the wall clock in whole
/// seconds, so two levels started within one second are the same.
class BoardRandom {
public:
    /// A generator seeded as srand48(`seed`) seeds the C library's.
    explicit BoardRandom(long seed = 0);

    /// Returns the next draw, 0 to 2^31 - 1, as lrand48() would.
    long next();
    /// Returns a uniform real in [0, 1): the next draw divided by 2^31.
    double unit();
    /// Returns floor(n x unit()), one of 0 to n - 1.
    int pick(int n);
    /// Returns a random tile colour, 1 to `colours`.
    int colour(int colours);
    /// Returns a random art variant, 1 to 4 (the next draw modulo 4, plus 1).
    int artVariant();

private:
    std::uint64_t m_state;
};
