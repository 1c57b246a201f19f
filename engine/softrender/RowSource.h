#pragma once

#include <cstdint>

namespace engine {

/// Where one row of a draw takes its pixels from, for a row function of FastPaths.
struct RowSource {
    /// The picture's row: its first drawn pixel for an untransformed draw, its whole row for
    /// a scaled one.
    const uint32_t* pixels = nullptr;
    /// A scaled draw in general: the column of `pixels` each drawn pixel takes.
    const int* columns = nullptr;
    /// A draw scaled by a power of two: each pixel of `pixels` is drawn 1 << `scaleShift`
    /// times, the row starting `skipped` drawn pixels in (what the target's edge cut off).
    int scaleShift = 0;
    int skipped = 0;
    /// A tinted draw's factors (see tintFactors()); a fill's premultiplied colour.
    uint32_t factors = 0;
    uint32_t colour = 0;
    /// Room for a row of the target's width, for a scaled row gathered before its blend.
    uint32_t* scratch = nullptr;
};

}  // namespace engine
