#pragma once

#include <cstdint>

#include "engine/softrender/PixelMath.h"

namespace engine {

/// The kernels' vector of one pixel: plain C++, for any CPU (and the reference the SIMD
/// lanes are held to).
struct PlainLanes {
    using Pixels = uint32_t;
    using Factors = uint32_t;
    static constexpr int kWidth = 1;
    static constexpr const char* kName = "plain";
    /// Nothing to hand back: no vector registers are used.
    static void leave() {}

    static Pixels load(const uint32_t* pixels) { return *pixels; }
    static void store(uint32_t* pixels, Pixels value) { *pixels = value; }
    // A row shorter than the vector is a row of none: one pixel is always whole.
    static Pixels loadFirst(const uint32_t*, int, uint32_t padding) { return padding; }
    static void storeFirst(uint32_t*, Pixels, int) {}
    static Pixels splat(uint32_t pixel) { return pixel; }
    static Factors factors(uint32_t pixel) { return pixel; }

    static bool allClear(Pixels pixels) { return pixels >> 24 == 0; }
    static bool allSolid(Pixels pixels) { return pixels >> 24 == 0xFF; }
    static Pixels both(Pixels a, Pixels b) { return a & b; }
    static bool allAlphasSolid(Pixels pixels) { return allSolid(pixels); }

    static Pixels over(Pixels top, Pixels under) { return engine::over(top, under); }
    static Pixels multiply(Pixels pixels, Factors factors) { return multiplied(pixels, factors); }
    static Pixels premultiply(Pixels argb) { return premultiplied(argb); }
    static Pixels swapRedBlue(Pixels pixels) { return swappedRedBlue(pixels); }
};

}  // namespace engine
