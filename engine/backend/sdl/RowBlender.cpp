/*
 * Blends rows of premultiplied 32-bit ARGB pixels over a target, and converts straight-alpha rows
 * to that form. The row functions come as plain loops and, where the build allows, as SSE2 and
 * AVX2 loops, each set gathered in one RowBlender. The vector loops handle whole groups of pixels
 * and pass what is left of a row to a narrower version. Callers choose a set through fastest or
 * available. Pixels given to the blend must already be premultiplied, because their colour is
 * added without being scaled by alpha.
 */
#include "engine/backend/sdl/RowBlender.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// The plain loops: one channel at a time, exactly the arithmetic of the SIMD lanes below.
namespace plain {

/// round(value / 255) for a value up to 255 x 255: the high half of (value + 128) x 257.
Uint32 div255(Uint32 value) {
    // For 100 x 128 = 12800, (12800 + 128) x 257 = 3322496, whose high half is 50, the rounded
    // value of 50.2.
    return ((value + 128) * 257) >> 16;
}

/// The premultiplied pixel `top` over `under`: top + under x (255 - top's alpha) / 255.
Uint32 over(Uint32 top, Uint32 under) {
    const Uint32 rest = 255 - (top >> 24);
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // In a premultiplied pixel no channel exceeds alpha, so the sum stays within 255: the
        // second term is at most `rest`.
        Uint32 sum = ((top >> shift) & 0xFF) + div255(((under >> shift) & 0xFF) * rest);
        out |= (sum & 0xFF) << shift;
    }
    return out;
}

// Multiplies each channel, alpha included, by the matching byte of `factors` / 255; a factor of
// 255 leaves the channel unchanged.
Uint32 tinted(Uint32 pixel, Uint32 factors) {
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= div255(((pixel >> shift) & 0xFF) * ((factors >> shift) & 0xFF)) << shift;
    }
    return out;
}

void overRow(Uint32* out, const Uint32* in, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = over(in[i], out[i]);
    }
}

void overTintedRow(Uint32* out, const Uint32* in, int count, Uint32 factors) {
    for (int i = 0; i < count; ++i) {
        out[i] = over(tinted(in[i], factors), out[i]);
    }
}

// `colour` has to be premultiplied, like the pixels of a row.
void overColourRow(Uint32* out, int count, Uint32 colour) {
    for (int i = 0; i < count; ++i) {
        out[i] = over(colour, out[i]);
    }
}

/// The ABGR pixel `abgr` in ARGB order.
Uint32 fromAbgr(Uint32 abgr) {
    // Alpha and green keep their places while red and blue trade: 0xFF112233 becomes 0xFF332211.
    return (abgr & 0xFF00FF00) | ((abgr >> 16) & 0xFF) | ((abgr & 0xFF) << 16);
}

Uint32 premultiplied(Uint32 argb) {
    const Uint32 alpha = argb >> 24;
    // The multiplication copies alpha into the three colour factors, and alpha itself is put back
    // unscaled: 0x80FF0000 becomes 0x80800000.
    return alpha << 24 | tinted(argb & 0xFFFFFF, alpha * 0x010101);
}

bool premultiplyRow(Uint32* out, const Uint32* in, int count, bool abgr) {
    Uint32 alphas = 0xFF000000;
    for (int i = 0; i < count; ++i) {
        const Uint32 pixel = abgr ? fromAbgr(in[i]) : in[i];
        out[i] = premultiplied(pixel);
        // The AND keeps the top byte at 0xFF only if every pixel had alpha 255. An empty row
        // counts as opaque, so it does not spoil the answer when it is the remainder of a vector
        // loop.
        alphas &= pixel;
    }
    return alphas == 0xFF000000;
}

}  // namespace plain

const RowBlender kPlain{"plain", plain::overRow, plain::overTintedRow, plain::overColourRow,
                        plain::premultiplyRow};

#if defined(__SSE2__)
// Four pixels at a time, each channel widened to a 16-bit lane; the last few pixels of a
// row go through the plain loop.
namespace sse2 {

__m128i load(const Uint32* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

void store(Uint32* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

__m128i div255(__m128i value) {
    // The largest product, 65025, plus 128 still fits an unsigned 16-bit lane, and taking the high
    // half of the multiplication replaces the shift by 16.
    return _mm_mulhi_epu16(_mm_add_epi16(value, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

/// The 8-bit channels of `pixels` times the 16-bit `low` and `high` lanes, each / 255.
__m128i scaled(__m128i pixels, __m128i low, __m128i high) {
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero bytes widens pixels 0 and 1 to 16 bits here, and pixels 2 and 3
    // below. After the division each lane is at most 255, so packing them back loses nothing.
    __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), low));
    __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), high));
    return _mm_packus_epi16(lo, hi);
}

__m128i over(__m128i top, __m128i under) {
    // Alpha is copied to both 16-bit halves of its pixel and subtracted from 255. The unpacking
    // below doubles each pair, so that all four channels of a pixel are multiplied by the same
    // remainder.
    __m128i alpha = _mm_srli_epi32(top, 24);
    __m128i rest =
        _mm_sub_epi16(_mm_set1_epi16(255), _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)));
    return _mm_add_epi8(
        top, scaled(under, _mm_unpacklo_epi32(rest, rest), _mm_unpackhi_epi32(rest, rest)));
}

/// Whether each of the four pixels has the alpha of `alpha` (0 or 255 in the top byte).
bool allAlphasAre(__m128i pixels, __m128i alpha) {
    const __m128i alphas = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF000000)));
    // Equal pixels compare as all ones, so the 16-bit mask is full only when all four match.
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha)) == 0xFFFF;
}

// Most of a sheet's pixels are clear or solid, in runs: four clear ones leave the target
// as it is and four solid ones cover it, each the blend's own result without the blend.
void overRow(Uint32* out, const Uint32* in, int count) {
    const __m128i clear = _mm_setzero_si128();
    const __m128i solid = _mm_set1_epi32(static_cast<int>(0xFF000000));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i top = load(in + i);
        if (!allAlphasAre(top, clear)) {
            store(out + i, allAlphasAre(top, solid) ? top : over(top, load(out + i)));
        }
    }
    plain::overRow(out + i, in + i, count - i);
}

void overTintedRow(Uint32* out, const Uint32* in, int count, Uint32 factors) {
    // Holds the four factors widened to 16 bits, twice over, so the same lanes serve both the low
    // and the high pair of pixels.
    const __m128i lanes =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(factors)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i top = load(in + i);
        // Only clear pixels are skipped. Solid ones still need the blend, since the alpha factor
        // may make them translucent.
        if (!allAlphasAre(top, _mm_setzero_si128())) {
            store(out + i, over(scaled(top, lanes, lanes), load(out + i)));
        }
    }
    plain::overTintedRow(out + i, in + i, count - i, factors);
}

void overColourRow(Uint32* out, int count, Uint32 colour) {
    const __m128i top = _mm_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        store(out + i, over(top, load(out + i)));
    }
    plain::overColourRow(out + i, count - i, colour);
}

__m128i fromAbgr(__m128i pixels) {
    const __m128i low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF00FF00))),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(pixels, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(pixels, low), 16)));
}

/// Each colour times its pixel's alpha, the alpha times 255, each / 255.
__m128i premultiplied(__m128i pixels) {
    __m128i alpha = _mm_srli_epi32(pixels, 24);
    // Spreads alpha over the lanes of its pixel, as in `over`.
    __m128i pair = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    // OR-ing 255 into the alpha lanes makes their factor 255 whatever the alpha is, so alpha comes
    // out unchanged while the colours are scaled.
    const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    return scaled(pixels, _mm_or_si128(_mm_unpacklo_epi32(pair, pair), keepAlpha),
                  _mm_or_si128(_mm_unpackhi_epi32(pair, pair), keepAlpha));
}

bool premultiplyRow(Uint32* out, const Uint32* in, int count, bool abgr) {
    __m128i alphas = _mm_set1_epi32(-1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i pixels = abgr ? fromAbgr(load(in + i)) : load(in + i);
        store(out + i, premultiplied(pixels));
        // Whole pixels are combined, but only the alpha bytes are looked at afterwards, through
        // the mask 0x8888.
        alphas = _mm_and_si128(alphas, pixels);
    }
    // Every alpha byte still 255 leaves the byte mask of the four alphas whole.
    const bool opaque =
        (_mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
    // The call stands before `opaque` on purpose: with the operands swapped, && would skip
    // converting the last pixels whenever an earlier one was translucent.
    return plain::premultiplyRow(out + i, in + i, count - i, abgr) && opaque;
}

}  // namespace sse2

const RowBlender kSse2{"sse2", sse2::overRow, sse2::overTintedRow, sse2::overColourRow,
                       sse2::premultiplyRow};
#endif

#if defined(__SSE2__) && defined(__GNUC__)
#define POPRUSH_HAS_AVX2 1
// The SSE2 loops eight pixels at a time, built for AVX2 and run only where the CPU has it.
namespace avx2 {

// Lets these functions use AVX2 instructions while the rest of the build keeps a lower baseline.
// The helpers need it as well as the row loops.
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i load(const Uint32* pixels) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

AVX2 void store(Uint32* pixels, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

AVX2 __m256i div255(__m256i value) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(value, _mm256_set1_epi16(128)),
                              _mm256_set1_epi16(257));
}

// Unpacking and packing work inside each 128-bit half: `lo` gets pixels 0, 1, 4 and 5, `hi` gets
// 2, 3, 6 and 7, and packing restores the original order. Factor lanes must therefore be laid out
// the same way.
AVX2 __m256i scaled(__m256i pixels, __m256i low, __m256i high) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), low));
    __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), high));
    return _mm256_packus_epi16(lo, hi);
}

AVX2 __m256i over(__m256i top, __m256i under) {
    __m256i alpha = _mm256_srli_epi32(top, 24);
    // These unpacks also stay within their halves, so each remainder meets its own pixel in
    // `scaled`.
    __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255),
                                    _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
    return _mm256_add_epi8(
        top, scaled(under, _mm256_unpacklo_epi32(rest, rest), _mm256_unpackhi_epi32(rest, rest)));
}

AVX2 bool allAlphasAre(__m256i pixels, __m256i alpha) {
    const __m256i alphas =
        _mm256_and_si256(pixels, _mm256_set1_epi32(static_cast<int>(0xFF000000)));
    // The mask has 32 bits here, one per byte, so a full match reads as -1.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alpha)) == -1;
}

AVX2 void overRow(Uint32* out, const Uint32* in, int count) {
    const __m256i clear = _mm256_setzero_si256();
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(0xFF000000));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i top = load(in + i);
        if (!allAlphasAre(top, clear)) {
            store(out + i, allAlphasAre(top, solid) ? top : over(top, load(out + i)));
        }
    }
    // Up to seven pixels remain; the SSE2 loop takes four of them if it can and leaves at most
    // three to the plain loop.
    sse2::overRow(out + i, in + i, count - i);
}

AVX2 void overTintedRow(Uint32* out, const Uint32* in, int count, Uint32 factors) {
    const __m256i lanes =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(factors)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i top = load(in + i);
        if (!allAlphasAre(top, _mm256_setzero_si256())) {
            store(out + i, over(scaled(top, lanes, lanes), load(out + i)));
        }
    }
    sse2::overTintedRow(out + i, in + i, count - i, factors);
}

AVX2 void overColourRow(Uint32* out, int count, Uint32 colour) {
    const __m256i top = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        store(out + i, over(top, load(out + i)));
    }
    sse2::overColourRow(out + i, count - i, colour);
}

AVX2 __m256i fromAbgr(__m256i pixels) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    return _mm256_or_si256(
        _mm256_and_si256(pixels, _mm256_set1_epi32(static_cast<int>(0xFF00FF00))),
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(pixels, 16), low),
                        _mm256_slli_epi32(_mm256_and_si256(pixels, low), 16)));
}

AVX2 __m256i premultiplied(__m256i pixels) {
    __m256i alpha = _mm256_srli_epi32(pixels, 24);
    __m256i pair = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    // One 255 for the alpha lane of each of the four pixels in a widened half-row.
    const __m256i keepAlpha =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    return scaled(pixels, _mm256_or_si256(_mm256_unpacklo_epi32(pair, pair), keepAlpha),
                  _mm256_or_si256(_mm256_unpackhi_epi32(pair, pair), keepAlpha));
}

AVX2 bool premultiplyRow(Uint32* out, const Uint32* in, int count, bool abgr) {
    __m256i alphas = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i pixels = abgr ? fromAbgr(load(in + i)) : load(in + i);
        store(out + i, premultiplied(pixels));
        alphas = _mm256_and_si256(alphas, pixels);
    }
    const Uint32 wholeAlphas =
        static_cast<Uint32>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(alphas, _mm256_set1_epi8(-1))));
    // Picks every fourth bit of the mask, the one belonging to an alpha byte.
    const bool opaque = (wholeAlphas & 0x88888888u) == 0x88888888u;
    // The remainder is converted first here too, so a translucent pixel earlier in the row cannot
    // cut the work short.
    return plain::premultiplyRow(out + i, in + i, count - i, abgr) && opaque;
}

#undef AVX2

}  // namespace avx2

const RowBlender kAvx2{"avx2", avx2::overRow, avx2::overTintedRow, avx2::overColourRow,
                       avx2::premultiplyRow};

bool hasAvx2() {
    // Fills in the CPU data that the next call reads, in case this runs before the runtime's own
    // start-up code has done so.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

const RowBlender& RowBlender::fastest() {
    // Relies on `available` listing the sets from narrowest to widest. The static keeps the
    // choice, so the CPU is asked only once here, and the reference outlives the temporary list
    // because the sets are constants of this namespace.
    static const RowBlender& chosen = *available().back();
    return chosen;
}

std::vector<const RowBlender*> RowBlender::available() {
    // The plain set is present in every build, so the list is never empty.
    std::vector<const RowBlender*> blenders{&kPlain};
#if defined(__SSE2__)
    blenders.push_back(&kSse2);
#endif
#if defined(POPRUSH_HAS_AVX2)
    if (hasAvx2()) {
        blenders.push_back(&kAvx2);
    }
#endif
    return blenders;
}

Uint32 premultiplied(Uint32 argb) {
    return plain::premultiplied(argb);
}

Uint32 tintFactors(SDL_Color tint) {
    // Colour factors are scaled by the tint's alpha because the pixels they multiply are
    // premultiplied: white at alpha 128 gives 0x80808080, which halves colour and alpha together.
    auto colour = [&tint](Uint8 channel) { return plain::div255(Uint32{channel} * tint.a); };
    return Uint32{tint.a} << 24 | colour(tint.r) << 16 | colour(tint.g) << 8 | colour(tint.b);
}

}  // namespace engine
