#pragma once

#include <immintrin.h>

#include <cstdint>

namespace engine {

/// The kernels' vector of eight pixels on AVX2: the SSE2 lanes twice over (AVX2's unpacks
/// and packs work within each half, which keeps every pixel in its place). A row's last
/// pixels are loaded and stored masked, so a row never leaves the 256-bit registers for a
/// narrower path. Included by the AVX2 kernels' source alone, which is built for AVX2.
struct Avx2Lanes {
    using Pixels = __m256i;
    using Factors = __m256i;  // one pixel's four channels as 16-bit lanes, four times
    static constexpr int kWidth = 8;
    static constexpr const char* kName = "avx2";
    /// Clears the registers' upper halves, so that SSE code after a kernel pays no transition.
    static void leave() { _mm256_zeroupper(); }

    static Pixels load(const uint32_t* pixels) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    }
    static void store(uint32_t* pixels, Pixels value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
    }
    /// The first `count` (1 to 7) pixels, the lanes after them `padding`; reads nothing past.
    static Pixels loadFirst(const uint32_t* pixels, int count, uint32_t padding) {
        const __m256i used = firstLanes(count);
        const __m256i loaded = _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), used);
        return _mm256_blendv_epi8(splat(padding), loaded, used);
    }
    /// Stores the first `count` (1 to 7) lanes; writes nothing past.
    static void storeFirst(uint32_t* pixels, Pixels value, int count) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), firstLanes(count), value);
    }
    static Pixels splat(uint32_t pixel) { return _mm256_set1_epi32(static_cast<int>(pixel)); }
    static Factors factors(uint32_t pixel) {
        return _mm256_unpacklo_epi8(splat(pixel), _mm256_setzero_si256());
    }

    static bool allClear(Pixels pixels) { return _mm256_testz_si256(pixels, splat(0xFF000000)); }
    static bool allSolid(Pixels pixels) { return _mm256_testc_si256(pixels, splat(0xFF000000)); }
    static Pixels both(Pixels a, Pixels b) { return _mm256_and_si256(a, b); }
    static bool allAlphasSolid(Pixels pixels) {
        const uint32_t whole = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(pixels, _mm256_set1_epi8(-1))));
        return (whole & 0x88888888u) == 0x88888888u;
    }

    static Pixels over(Pixels top, Pixels under) {
        const __m256i alpha = _mm256_srli_epi32(top, 24);
        const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255),
                                              _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
        return _mm256_add_epi8(top, scaled(under, _mm256_unpacklo_epi32(rest, rest),
                                           _mm256_unpackhi_epi32(rest, rest)));
    }
    static Pixels multiply(Pixels pixels, Factors factors) {
        return scaled(pixels, factors, factors);
    }
    static Pixels premultiply(Pixels argb) {
        const __m256i alpha = _mm256_srli_epi32(argb, 24);
        const __m256i pair = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
        const __m256i keepAlpha =
            _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
        return scaled(argb, _mm256_or_si256(_mm256_unpacklo_epi32(pair, pair), keepAlpha),
                      _mm256_or_si256(_mm256_unpackhi_epi32(pair, pair), keepAlpha));
    }
    static Pixels swapRedBlue(Pixels pixels) {
        const __m256i low = _mm256_set1_epi32(0xFF);
        return _mm256_or_si256(
            _mm256_and_si256(pixels, splat(0xFF00FF00)),
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(pixels, 16), low),
                            _mm256_slli_epi32(_mm256_and_si256(pixels, low), 16)));
    }

private:
    /// All ones in the first `count` 32-bit lanes, zero in the others.
    static __m256i firstLanes(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static __m256i div255(__m256i value) {
        return _mm256_mulhi_epu16(_mm256_add_epi16(value, _mm256_set1_epi16(128)),
                                  _mm256_set1_epi16(257));
    }
    static __m256i scaled(__m256i pixels, __m256i low, __m256i high) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), low));
        const __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), high));
        return _mm256_packus_epi16(lo, hi);
    }
};

}  // namespace engine
