/*
 * Holds every available set of row kernels to exact arithmetic, with no tolerance, at lengths that
 * cover whole vectors and their remainders. Expected rows are computed once per length and input,
 * then each set writes into a row with guards on both sides, which shows both wrong pixels and
 * writes outside the row. The packing helpers that also make the test inputs are checked against
 * fixed values. On x86-64 a last test reads the CPU's own record of registers in use, to see that
 * the AVX2 kernels clean up after themselves.
 */
#include "engine/softrender/kernels/RowKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/softrender/FastPaths.h"
#include "engine/softrender/PixelMath.h"
#include "tests/engine/softrender/ExactBlend.h"
#include "tests/engine/softrender/PixelRuns.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

using engine::FastPaths;
using engine::RowKernels;
using softrendertest::exactMultiplied;
using softrendertest::exactOver;
using softrendertest::PixelRuns;

namespace {

// Every length up to two AVX2 vectors, and longer rows with every kind of remainder.
const std::vector<int> kLengths = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                   12, 13, 14, 15, 16, 17, 31, 64, 67, 70, 101};
// Pixels kept before and after each row: a kernel must write none of them.
constexpr int kGuard = 8;
constexpr uint32_t kGuardPixel = 0x5A5A5A5A;

/// A row of `count` pixels with guards on both sides.
struct GuardedRow {
    // For 3 pixels this makes 19: guards at 0 to 7, the row at 8 to 10, guards at 11 to 18. An
    // empty row still has its 16 guards, so a kernel that writes at length 0 is caught.
    explicit GuardedRow(const std::vector<uint32_t>& pixels)
        : all(pixels.size() + 2 * kGuard, kGuardPixel) {
        std::copy(pixels.begin(), pixels.end(), all.begin() + kGuard);
    }
    uint32_t* row() { return all.data() + kGuard; }
    std::vector<uint32_t> inside() const {
        return std::vector<uint32_t>(all.begin() + kGuard, all.end() - kGuard);
    }
    // Walks inwards from both ends at once.
    bool guardsKept() const {
        for (int i = 0; i < kGuard; ++i) {
            if (all[i] != kGuardPixel || all[all.size() - 1 - i] != kGuardPixel) {
                return false;
            }
        }
        return true;
    }
    std::vector<uint32_t> all;
};

std::string nameOf(const RowKernels& kernels, const char* kernel, int count) {
    return std::string(kernels.name) + " " + kernel + ", " + std::to_string(count) + " pixels";
}

TEST(RowKernelsTest, EveryKernelGivesTheExactBlendAtEveryLengthAndWritesNothingPast) {
    PixelRuns pixels(20240611);
    const engine::Color4B tints[] = {{120, 120, 120, 255}, {255, 128, 0, 200}, {3, 250, 77, 90}};
    for (int count : kLengths) {
        // At length 0 the data pointer of this empty vector may be null, so a kernel must not read
        // its source before looking at the count.
        const std::vector<uint32_t> in = pixels.premultipliedRow(count);
        const std::vector<uint32_t> under = pixels.anyRow(count);
        // Colours clear, solid and translucent: a fill, nothing, and a blend.
        const uint32_t colours[] = {0, 0xFF123456, engine::premultiplied(0x90FF8040)};
        std::vector<uint32_t> over(count);
        for (int i = 0; i < count; ++i) {
            over[i] = exactOver(in[i], under[i]);
        }
        for (const FastPaths& paths : FastPaths::available()) {
            const RowKernels& k = paths.kernels();
            // The kernels blend in place, so each call gets a new row holding `under`; a reused
            // one would be blended over the last result.
            GuardedRow out(under);
            k.over(out.row(), in.data(), count);
            EXPECT_EQ(out.inside(), over) << nameOf(k, "over", count);
            EXPECT_TRUE(out.guardsKept()) << nameOf(k, "over", count);

            for (const engine::Color4B& tint : tints) {
                const uint32_t factors = engine::tintFactors(tint);
                std::vector<uint32_t> tinted(count);
                for (int i = 0; i < count; ++i) {
                    // Rounded twice: the tinted pixel to whole channels, then the blend. A kernel
                    // that carried the fraction from one step to the next could differ by one.
                    tinted[i] = exactOver(exactMultiplied(in[i], factors), under[i]);
                }
                GuardedRow tintedOut(under);
                k.overTinted(tintedOut.row(), in.data(), count, factors);
                EXPECT_EQ(tintedOut.inside(), tinted) << nameOf(k, "tinted over", count);
                EXPECT_TRUE(tintedOut.guardsKept()) << nameOf(k, "tinted over", count);
            }

            // Over any pixel, 0 leaves it as it was and 0xFF123456 replaces it; the third has
            // alpha 0x90 = 144 and keeps 111 / 255 of it.
            for (uint32_t colour : colours) {
                std::vector<uint32_t> coloured(count);
                for (int i = 0; i < count; ++i) {
                    coloured[i] = exactOver(colour, under[i]);
                }
                GuardedRow colourOut(under);
                k.overColour(colourOut.row(), count, colour);
                EXPECT_EQ(colourOut.inside(), coloured) << nameOf(k, "colour over", count);
                EXPECT_TRUE(colourOut.guardsKept()) << nameOf(k, "colour over", count);
            }

            GuardedRow copied(under);
            k.copy(copied.row(), in.data(), count);
            EXPECT_EQ(copied.inside(), in) << nameOf(k, "copy", count);
            EXPECT_TRUE(copied.guardsKept()) << nameOf(k, "copy", count);
        }
    }
}

TEST(RowKernelsTest, PremultiplyingGivesTheExactPixelsAndTellsWhetherTheRowIsOpaque) {
    PixelRuns pixels(77);
    for (int count : kLengths) {
        for (bool fromAbgr : {false, true}) {
            std::vector<uint32_t> straight = pixels.straightRow(count);
            // Random alphas seldom make a whole row solid, so this second row is there to have the
            // kernels answer "opaque" at every length.
            std::vector<uint32_t> solid = straight;
            for (uint32_t& pixel : solid) {
                pixel |= 0xFF000000;
            }
            for (const std::vector<uint32_t>* row : {&straight, &solid}) {
                std::vector<uint32_t> expected(count);
                // An empty row counts as opaque, and the kernels must agree at length 0.
                bool opaque = true;
                for (int i = 0; i < count; ++i) {
                    const uint32_t argb = fromAbgr ? engine::swappedRedBlue((*row)[i]) : (*row)[i];
                    // The alpha is copied into the three colour bytes and the top byte is 255, so
                    // the colours are scaled and the alpha stays: alpha 0x80 gives the factors
                    // 0xFF808080.
                    expected[i] = exactMultiplied(argb, (argb >> 24) * 0x010101 | 0xFF000000);
                    opaque &= argb >> 24 == 0xFF;
                }
                for (const FastPaths& paths : FastPaths::available()) {
                    const RowKernels& k = paths.kernels();
                    const std::string name =
                        nameOf(k, fromAbgr ? "premultiply from ABGR" : "premultiply", count) +
                        (row == &solid ? ", all solid" : "");
                    GuardedRow out(std::vector<uint32_t>(count, 0));
                    EXPECT_EQ(k.premultiply(out.row(), row->data(), count, fromAbgr), opaque)
                        << name;
                    EXPECT_EQ(out.inside(), expected) << name;
                    EXPECT_TRUE(out.guardsKept()) << name;
                }
            }
        }
    }
}

// The other tests make their inputs with these two helpers, so fixed values are used here. For the
// orange, 0x40 * 0x80 / 255 is 32.1, which gives 0x20; for the faded tint, 128 * 128 / 255 is
// 64.3, which gives 0x40.
TEST(RowKernelsTest, TintsAndPremultipliedPixelsScaleEachChannelRounded) {
    struct Case {
        const char* name;
        uint32_t got, expected;
    };
    const Case cases[] = {
        {"half-transparent orange premultiplied", engine::premultiplied(0x80FF4000), 0x80802000},
        {"solid stays as it is", engine::premultiplied(0xFF123456), 0xFF123456},
        {"clear has no colour", engine::premultiplied(0x00FFFFFF), 0},
        {"a plain tint multiplies by one", engine::tintFactors({255, 255, 255, 255}), 0xFFFFFFFF},
        {"a grey tint darkens the colours only", engine::tintFactors({120, 120, 120, 255}),
         0xFF787878},
        {"a faded tint scales its colour by its alpha", engine::tintFactors({255, 128, 0, 128}),
         0x80804000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name << std::hex << ": " << c.got;
    }
}

#if defined(__x86_64__)
/// Whether the CPU tells which parts of its registers are in use (XGETBV with ECX = 1).
bool tellsRegistersInUse() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) && (eax & 4) != 0;
}

/// Whether `run`, started with the upper halves of the AVX registers clear, leaves them in use.
bool leavesUpperHalvesInUse(const std::function<void()>& run) {
    asm volatile("vzeroupper" ::: "memory");
    run();
    uint32_t low = 0, high = 0;
    // XGETBV writes EDX too, so `high` is named as an output although it is not read.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1) : "memory");
    return (low & 4) != 0;  // the bit of the YMM registers' upper halves
}

// While the upper halves are in use, every SSE instruction after an AVX kernel (the
// caller's own float arithmetic too) pays for a transition, on some CPUs many times its cost.
TEST(RowKernelsTest, TheAvx2KernelsLeaveTheUpperHalvesOfTheRegistersClear) {
    const RowKernels* avx2 = nullptr;
    for (const FastPaths& paths : FastPaths::available()) {
        // Stays null when no set has this name. The pointer is used after the loop, so kernels()
        // must refer to an object that outlasts it.
        avx2 = std::string(paths.kernels().name) == "avx2" ? &paths.kernels() : avx2;
    }
    if (!avx2 || !tellsRegistersInUse()) {
        GTEST_SKIP() << "no AVX2, or the CPU does not tell which registers are in use";
    }
    const RowKernels& k = *avx2;
    PixelRuns pixels(5);
    for (int count : kLengths) {
        const std::vector<uint32_t> in = pixels.premultipliedRow(count);
        std::vector<uint32_t> out = pixels.anyRow(count);
        // The registers are read before the expectation builds any message, so the test
        // framework's own code does not count.
        auto expectClear = [&](const char* kernel, const std::function<void()>& run) {
            EXPECT_FALSE(leavesUpperHalvesInUse(run)) << nameOf(k, kernel, count);
        };
        // `out` is reused from kernel to kernel, since only the registers matter here and not the
        // pixels.
        expectClear("over", [&] { k.over(out.data(), in.data(), count); });
        expectClear("tinted over", [&] {
            k.overTinted(out.data(), in.data(), count, engine::tintFactors({3, 250, 77, 90}));
        });
        // Clear, solid and translucent colours may leave the kernel by different ways, and each
        // way out has to clear the registers.
        for (uint32_t colour : {0u, 0xFF123456u, engine::premultiplied(0x90FF8040)}) {
            expectClear("colour over", [&] { k.overColour(out.data(), count, colour); });
        }
        for (bool fromAbgr : {false, true}) {
            expectClear("premultiply",
                        [&] { k.premultiply(out.data(), in.data(), count, fromAbgr); });
        }
        expectClear("copy", [&] { k.copy(out.data(), in.data(), count); });
    }
}
#endif

}  // namespace
