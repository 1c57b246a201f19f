#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace engine {

/// The kernels' vector of four pixels on SSE2, each channel widened to a 16-bit lane for
/// the arithmetic. Included by the SSE2 kernels' source alone.
struct Sse2Lanes {
    using Pixels = __m128i;
    using Factors = __m128i;  // one pixel's four channels as 16-bit lanes, twice
    static constexpr int kWidth = 4;
    static constexpr const char* kName = "sse2";
    /// Nothing to hand back: no wider registers are used.
    static void leave() {}

    static Pixels load(const uint32_t* pixels) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    }
    static void store(uint32_t* pixels, Pixels value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
    }
    /// The first `count` (1 to 3) pixels, the lanes after them `padding`; reads nothing past.
    static Pixels loadFirst(const uint32_t* pixels, int count, uint32_t padding) {
        const __m128i last = _mm_cvtsi32_si128(static_cast<int>(pixels[count - 1]));
        __m128i loaded = count == 1 ? last
                         : count == 2
                             ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels))
                             : _mm_unpacklo_epi64(
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)), last);
        const __m128i unused =
            _mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(count - 1));
        return _mm_or_si128(loaded, _mm_and_si128(unused, splat(padding)));
    }
    /// Stores the first `count` (1 to 3) lanes; writes nothing past.
    static void storeFirst(uint32_t* pixels, Pixels value, int count) {
        if (count >= 2) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), value);
        }
        if (count != 2) {
            const __m128i last = count == 1 ? value : _mm_srli_si128(value, 8);
            pixels[count - 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(last));
        }
    }
    static Pixels splat(uint32_t pixel) { return _mm_set1_epi32(static_cast<int>(pixel)); }
    static Factors factors(uint32_t pixel) {
        return _mm_unpacklo_epi8(splat(pixel), _mm_setzero_si128());
    }

    static bool allClear(Pixels pixels) { return alphasAre(pixels, _mm_setzero_si128()); }
    static bool allSolid(Pixels pixels) { return alphasAre(pixels, splat(0xFF000000)); }
    static Pixels both(Pixels a, Pixels b) { return _mm_and_si128(a, b); }
    static bool allAlphasSolid(Pixels pixels) {
        // Every alpha byte 255 leaves the byte mask of the four alphas whole.
        const int whole = _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi8(-1)));
        return (whole & 0x8888) == 0x8888;
    }

    static Pixels over(Pixels top, Pixels under) {
        const __m128i alpha = _mm_srli_epi32(top, 24);
        const __m128i rest =
            _mm_sub_epi16(_mm_set1_epi16(255), _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
        return _mm_add_epi8(
            top, scaled(under, _mm_unpacklo_epi32(rest, rest), _mm_unpackhi_epi32(rest, rest)));
    }
    static Pixels multiply(Pixels pixels, Factors factors) {
        return scaled(pixels, factors, factors);
    }
    /// Each colour times its pixel's alpha, the alpha times 255, each / 255.
    static Pixels premultiply(Pixels argb) {
        const __m128i alpha = _mm_srli_epi32(argb, 24);
        const __m128i pair = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        return scaled(argb, _mm_or_si128(_mm_unpacklo_epi32(pair, pair), keepAlpha),
                      _mm_or_si128(_mm_unpackhi_epi32(pair, pair), keepAlpha));
    }
    static Pixels swapRedBlue(Pixels pixels) {
        const __m128i low = _mm_set1_epi32(0xFF);
        return _mm_or_si128(_mm_and_si128(pixels, splat(0xFF00FF00)),
                            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(pixels, 16), low),
                                         _mm_slli_epi32(_mm_and_si128(pixels, low), 16)));
    }

private:
    static bool alphasAre(Pixels pixels, __m128i alpha) {
        const __m128i alphas = _mm_and_si128(pixels, splat(0xFF000000));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha)) == 0xFFFF;
    }
    static __m128i div255(__m128i value) {
        return _mm_mulhi_epu16(_mm_add_epi16(value, _mm_set1_epi16(128)), _mm_set1_epi16(257));
    }
    /// The 8-bit channels of `pixels` times the 16-bit `low` and `high` lanes, each / 255.
    static __m128i scaled(__m128i pixels, __m128i low, __m128i high) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), low));
        const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), high));
        return _mm_packus_epi16(lo, hi);
    }
};

}  // namespace engine
