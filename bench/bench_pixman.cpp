// Our software renderer beside pixman (the compositing library of cairo and the X server)
// on the same work: the same premultiplied pictures over the same 480 x 800 target, each
// benchmark timing both alternately, frame by frame. 81 tiles of 64 x 64; 81 sprites scaled
// to 81 sizes, drawn directly (a size drawn for the first time) and from the copies we keep
// of sizes drawn before; a dialog's full-screen dim fill; an opaque full-screen copy (a
// background). Each prints ours over pixman's time (`x_pixman`, the medians), goal at most
// 1.0 (the opaque copy, which memory bounds, at most 1.05), and how many pixels the two
// leave different (`differing_pixels`; nearest sampling puts some edges of scaled sprites a
// pixel apart). Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Median.h"
#include "engine/softrender/PixelMath.h"
#include "engine/softrender/SoftwareCanvas.h"
#include "engine/softrender/SoftwarePicture.h"
#include "tests/engine/softrender/QuadOver.h"

namespace {

using benchsupport::median;
using engine::Color4B;
using engine::PixelRect;
using engine::SoftwareCanvas;
using engine::SoftwarePicture;
using engine::StraightPixels;
using softrendertest::quadOver;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int kSprites = 81;
constexpr int kTile = 64;
const Color4B kPlain(255, 255, 255, 255);

/// A tile's straight pixels: a disc, solid inside, its rim fading out, clear corners.
std::vector<uint32_t> discPixels() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double r = std::hypot(x + 0.5 - kTile / 2.0, y + 0.5 - kTile / 2.0);
            const double alpha = std::clamp((kTile / 2.0 - r) / 4, 0.0, 1.0);
            pixels.push_back(static_cast<uint32_t>(alpha * 255) << 24 | (x * 4) << 16 |
                             (y * 4) << 8 | 0x80);
        }
    }
    return pixels;
}

/// A background's opaque pixels.
std::vector<uint32_t> backgroundPixels() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.push_back(0xFF000000u | (y * 255 / kHeight) << 16 | (x * 255 / kWidth) << 8 |
                             0x60);
        }
    }
    return pixels;
}

/// Where the i-th of 81 sprites or tiles goes: nine rows of nine across the target.
PixelRect placeOf(int i, int size) {
    return PixelRect{(i % 9) * 50 + 2, (i / 9) * 85 + 20, size, size};
}

/// The scaled sprites' sizes: 81 of them, each drawn once a frame.
int spriteSize(int i) {
    return 40 + i;
}

/// A premultiplied picture as pixman reads it: the pixels are the ones we draw from.
pixman_image_t* pixmanPicture(const engine::PremultipliedPicture& picture) {
    return pixman_image_create_bits(
        picture.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, picture.width, picture.height,
        const_cast<uint32_t*>(picture.pixels.data()), picture.width * 4);
}

/// The target and both renderers on it.
struct Stage {
    Stage()
        : pixels(static_cast<size_t>(kWidth) * kHeight, 0x00336699),
          canvas(engine::PixelTarget{pixels.data(), kWidth, kHeight, kWidth}),
          target(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(),
                                          kWidth * 4)) {
        canvas.clearIfDue();
    }
    ~Stage() { pixman_image_unref(target); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void reset() { std::fill(pixels.begin(), pixels.end(), 0x00336699); }

    std::vector<uint32_t> pixels;
    SoftwareCanvas canvas;
    pixman_image_t* target;
};

/// Times `ours` and `theirs` alternately, one frame each an iteration, the frames' medians
/// compared; `prepare` runs before each of ours, untimed. Counts the pixels they leave apart
/// from one frame each onto the same target.
void compare(benchmark::State& state, Stage& stage, const std::function<void()>& prepare,
             const std::function<void()>& ours, const std::function<void()>& theirs, double goal) {
    stage.reset();
    prepare();
    ours();
    const std::vector<uint32_t> mine = stage.pixels;
    stage.reset();
    theirs();
    long differing = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        differing += (mine[i] & 0xFFFFFF) != (stage.pixels[i] & 0xFFFFFF);
    }
    std::vector<double> ourTimes, theirTimes;
    for (auto _ : state) {
        prepare();
        Clock::time_point start = Clock::now();
        ours();
        ourTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        theirs();
        theirTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.SetIterationTime(ourTimes.back());
    }
    state.counters["pixman_ms"] = median(theirTimes) * 1e3;
    state.counters["x_pixman"] = median(ourTimes) / median(theirTimes);
    state.counters["goal_x_pixman"] = goal;
    state.counters["differing_pixels"] = static_cast<double>(differing);
}

void BM_Tiles(benchmark::State& state) {
    Stage stage;
    const std::vector<uint32_t> disc = discPixels();
    SoftwarePicture tile(
        StraightPixels{disc.data(), kTile, kTile, kTile, StraightPixels::Order::Argb});
    pixman_image_t* source = pixmanPicture(tile.pixels());
    compare(
        state, stage, [] {},
        [&] {
            for (int i = 0; i < kSprites; ++i) {
                stage.canvas.drawPicture(tile, {0, 0, kTile, kTile}, quadOver(placeOf(i, kTile)),
                                         kPlain);
            }
        },
        [&] {
            for (int i = 0; i < kSprites; ++i) {
                const PixelRect at = placeOf(i, kTile);
                pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, stage.target, 0, 0, 0, 0,
                                         at.x, at.y, kTile, kTile);
            }
        },
        1.0);
    pixman_image_unref(source);
}
BENCHMARK(BM_Tiles)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// 81 sprites scaled to their sizes, by pixman with its nearest filter.
void drawScaledWithPixman(Stage& stage, pixman_image_t* source) {
    for (int i = 0; i < kSprites; ++i) {
        const int size = spriteSize(i);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(kTile) / size),
                                    pixman_double_to_fixed(double(kTile) / size));
        pixman_image_set_transform(source, &scale);
        const PixelRect at = placeOf(i, size);
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, stage.target, 0, 0, 0, 0, at.x,
                                 at.y, size, size);
    }
}

void drawScaledOurs(Stage& stage, SoftwarePicture& sprite) {
    for (int i = 0; i < kSprites; ++i) {
        stage.canvas.drawPicture(sprite, {0, 0, kTile, kTile}, quadOver(placeOf(i, spriteSize(i))),
                                 kPlain);
    }
}

void BM_ScaledSpritesDirect(benchmark::State& state) {
    Stage stage;
    const std::vector<uint32_t> disc = discPixels();
    const StraightPixels straight{disc.data(), kTile, kTile, kTile, StraightPixels::Order::Argb};
    // A sprite whose sizes were never drawn before, made afresh for each frame, untimed.
    std::unique_ptr<SoftwarePicture> sprite;
    pixman_image_t* source = pixmanPicture(SoftwarePicture(straight).pixels());
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    compare(
        state, stage, [&] { sprite = std::make_unique<SoftwarePicture>(straight); },
        [&] { drawScaledOurs(stage, *sprite); }, [&] { drawScaledWithPixman(stage, source); }, 1.0);
    pixman_image_unref(source);
}
BENCHMARK(BM_ScaledSpritesDirect)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScaledSpritesKept(benchmark::State& state) {
    Stage stage;
    const std::vector<uint32_t> disc = discPixels();
    SoftwarePicture sprite(
        StraightPixels{disc.data(), kTile, kTile, kTile, StraightPixels::Order::Argb});
    drawScaledOurs(stage, sprite);  // each size asked for once: kept from the next draw on
    pixman_image_t* source = pixmanPicture(sprite.pixels());
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    compare(
        state, stage, [] {}, [&] { drawScaledOurs(stage, sprite); },
        [&] { drawScaledWithPixman(stage, source); }, 1.0);
    pixman_image_unref(source);
}
BENCHMARK(BM_ScaledSpritesKept)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DimFill(benchmark::State& state) {
    Stage stage;
    const Color4B dim(0, 0, 0, 150);
    const pixman_color_t theirDim{0, 0, 0, 150 * 257};
    const pixman_rectangle16_t everywhere{0, 0, kWidth, kHeight};
    compare(
        state, stage, [] {},
        [&] {
            stage.canvas.fill({0, 0, kWidth, kHeight}, dim);
        },
        [&] {
            pixman_image_fill_rectangles(PIXMAN_OP_OVER, stage.target, &theirDim, 1, &everywhere);
        },
        1.0);
}
BENCHMARK(BM_DimFill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OpaqueCopy(benchmark::State& state) {
    Stage stage;
    const std::vector<uint32_t> background = backgroundPixels();
    SoftwarePicture picture(
        StraightPixels{background.data(), kWidth, kHeight, kWidth, StraightPixels::Order::Argb});
    pixman_image_t* source = pixmanPicture(picture.pixels());
    compare(
        state, stage, [] {},
        [&] {
            stage.canvas.drawPicture(picture, {0, 0, kWidth, kHeight},
                                     quadOver({0, 0, kWidth, kHeight}), kPlain);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, stage.target, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
        },
        1.05);
    pixman_image_unref(source);
}
BENCHMARK(BM_OpaqueCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
