// The software renderer's kernels row length by row length: for each set of kernels the
// CPU runs (plain, SSE2, AVX2) and each kernel (over, tinted over, colour over, premultiply,
// opaque copy), a block of 64 rows of every length from 1 to 70 pixels on a 480-pixel
// target, its cost per pixel printed per length. A length whose rows leave the kernel's
// registers for a slower path (a switch from AVX to SSE without vzeroupper, a tail pixel by
// pixel) costs several times its neighbours. A row has a fixed cost besides its pixels, so
// a row of 1 costs about as much as a row of 2 and the cost per pixel falls with the length;
// each length is therefore held to what its neighbours' rows cost per pixel of its own
// length (the mean of the two rows' costs, one at the ends, over its length):
// `worst_x_neighbours` is the largest cost per pixel over that, goal at most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/softrender/FastPaths.h"
#include "engine/softrender/PixelMath.h"

namespace {

using engine::FastPaths;
using engine::RowKernels;

constexpr int kLongest = 70;
constexpr int kRows = 64;
constexpr int kStride = 480;
constexpr int kRounds = 25;
constexpr int kBlocksPerTiming = 8;

/// One kernel over one row of `count` pixels from `in` onto `out`.
using Kernel = std::function<void(const RowKernels&, uint32_t*, const uint32_t*, int)>;

struct NamedKernel {
    const char* name;
    Kernel run;
};

const NamedKernel kKernels[] = {
    {"over",
     [](const RowKernels& k, uint32_t* out, const uint32_t* in, int n) { k.over(out, in, n); }},
    {"tinted_over", [](const RowKernels& k, uint32_t* out, const uint32_t* in,
                       int n) { k.overTinted(out, in, n, 0xC8C86400); }},
    {"colour_over", [](const RowKernels& k, uint32_t* out, const uint32_t*,
                       int n) { k.overColour(out, n, 0x96000000); }},
    {"premultiply", [](const RowKernels& k, uint32_t* out, const uint32_t* in,
                       int n) { benchmark::DoNotOptimize(k.premultiply(out, in, n, false)); }},
    {"copy",
     [](const RowKernels& k, uint32_t* out, const uint32_t* in, int n) { k.copy(out, in, n); }},
};

/// Seconds for kBlocksPerTiming blocks of kRows rows of `length` pixels.
double timeBlocks(const RowKernels& kernels, const Kernel& kernel, int length,
                  std::vector<uint32_t>& target, const std::vector<uint32_t>& picture) {
    const auto start = std::chrono::steady_clock::now();
    for (int block = 0; block < kBlocksPerTiming; ++block) {
        for (int row = 0; row < kRows; ++row) {
            kernel(kernels, &target[static_cast<size_t>(row) * kStride],
                   &picture[static_cast<size_t>(row) * kStride], length);
        }
    }
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Nanoseconds per pixel at each length from 1 to kLongest (index 0 unused): the least of
/// kRounds timings, each round going through every length, so that a change in the
/// machine's load falls on all of them alike.
std::vector<double> sweep(const RowKernels& kernels, const Kernel& kernel) {
    // Translucent pixels, so that "over" blends every one rather than skipping or copying.
    std::vector<uint32_t> picture(static_cast<size_t>(kRows) * kStride);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] =
            engine::premultiplied(0x80000000u | static_cast<uint32_t>(i * 2654435761u) >> 8);
    }
    std::vector<uint32_t> target(picture.size(), 0x00336699);
    std::vector<double> best(kLongest + 1, 1e9);
    for (int round = 0; round < kRounds; ++round) {
        for (int length = 1; length <= kLongest; ++length) {
            const double seconds = timeBlocks(kernels, kernel, length, target, picture);
            best[length] =
                std::min(best[length], seconds * 1e9 / (kBlocksPerTiming * kRows * length));
        }
    }
    return best;
}

void BM_RowLengths(benchmark::State& state, const FastPaths* paths, const NamedKernel* kernel) {
    std::vector<double> perPixel;
    for (auto _ : state) {
        perPixel = sweep(paths->kernels(), kernel->run);
        state.SetIterationTime(1);
    }
    double worst = 0;
    int worstLength = 0;
    std::string line;
    for (int length = 1; length <= kLongest; ++length) {
        std::vector<double> neighbourRows;
        for (int other : {length - 1, length + 1}) {
            if (other >= 1 && other <= kLongest) {
                neighbourRows.push_back(perPixel[other] * other);
            }
        }
        double neighbours = 0;
        for (double row : neighbourRows) {
            neighbours += row / static_cast<double>(neighbourRows.size());
        }
        const double ratio = perPixel[length] * length / neighbours;
        if (ratio > worst) {
            worst = ratio;
            worstLength = length;
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, " %d:%.3f", length, perPixel[length]);
        line += cell;
    }
    std::printf("%s %s ns per pixel by row length:%s\n", paths->kernels().name, kernel->name,
                line.c_str());
    state.counters["worst_x_neighbours"] = worst;
    state.counters["at_length"] = worstLength;
    state.counters["goal_worst_x_neighbours"] = 1.5;
    state.counters["ns_per_pixel_at_64"] = perPixel[64];
}

const bool kRegistered = [] {
    for (const FastPaths& paths : FastPaths::available()) {
        for (const NamedKernel& kernel : kKernels) {
            const std::string name =
                std::string("BM_RowLengths/") + paths.kernels().name + "/" + kernel.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_RowLengths, &paths, &kernel)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
