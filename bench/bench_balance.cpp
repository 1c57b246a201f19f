// The balance report's costs. One play of a level as a balance worker makes it, without
// drawing (the bot's taps, the board, the particles and the clock; start-up not counted):
// processor time per play, as a share of the 20 ms budget, over every level of the three
// modes in turn; and the same plays drawn by the software renderer at 480 x 800, the anchor,
// with the ratio undrawn / drawn. Then the whole report, `poprush --balance` with 20 plays
// per level and bot: wall time on every core against the 60 s budget, processor time and
// plays per processor second, and its ratio to the same run in one worker (the anchor).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/balance/BalancePlan.h"
#include "desktop/balance/LevelRun.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/GameNavigation.h"
#include "game/state/ModeType.h"
#include "game/state/Settings.h"
#include "tests/harness/Harness.h"

namespace {

/// A launched game in a fresh data folder with its log off, as a balance worker has it.
struct Stage {
    Stage() {
        engine::setLogEnabled(false);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/all.plist");
        loadStartupSettings();
        for (int mode = MODE_EASY; mode <= MODE_HARD; ++mode) {
            for (int level = 1; level <= levelsInMode(mode); ++level) {
                levels.push_back({mode, level});
            }
        }
    }

    harness::Harness harness;
    GameNavigation navigation;
    std::vector<std::pair<int, int>> levels;
};

Stage& stage() {
    static Stage s;
    return s;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/// Plays play `n` of the run: the next level in turn, with its own seed; returns the
/// processor seconds it took.
double playOne(long n, const std::string& policy, engine::SdlRenderer* renderer) {
    const std::pair<int, int>& level = stage().levels[n % stage().levels.size()];
    const PlannedPlay planned{level.first, level.second, policy,
                              playSeed(level.first, level.second, n / stage().levels.size())};
    const double start = processSeconds();
    std::optional<PlayRow> row = playLevel(planned, stage().navigation, renderer);
    const double took = processSeconds() - start;
    if (!row) {
        std::fprintf(stderr, "bench_balance: play %ld showed no result\n", n);
    }
    return took;
}

void BM_OnePlayWithoutDrawing(benchmark::State& state, const char* policy) {
    stage();
    long n = 0;
    double seconds = 0;
    for (auto _ : state) {
        seconds += playOne(n++, policy, nullptr);
    }
    const double perPlay = seconds / static_cast<double>(n);
    state.counters["cpu_ms_per_play"] = perPlay * 1000;
    state.counters["of_5ms_budget"] = perPlay / 0.005;
}
BENCHMARK_CAPTURE(BM_OnePlayWithoutDrawing, greedy, "greedy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnePlayWithoutDrawing, player, "player")->Unit(benchmark::kMillisecond);

// The same plays drawn: the cost that --no-draw leaves out.
void BM_OnePlayDrawnAnchor(benchmark::State& state) {
    stage();
    engine::Director::getInstance()->getView()->setFrameSize(480, 800);
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::createOffscreen(engine::Size(480, 800), engine::Size(480, 800));
    long n = 0;
    double drawn = 0, undrawn = 0;
    for (auto _ : state) {
        drawn += playOne(n, "greedy", renderer.get());
        undrawn += playOne(n, "greedy", nullptr);
        ++n;
    }
    state.counters["drawn_cpu_ms"] = drawn / n * 1000;
    state.counters["undrawn_cpu_ms"] = undrawn / n * 1000;
    state.counters["ratio"] = undrawn / drawn;
}
BENCHMARK(BM_OnePlayDrawnAnchor)->Iterations(3)->Unit(benchmark::kSecond);

struct Run {
    double wall = 0;
    double cpu = 0;
    bool ok = false;
};

double cpuOf(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

/// `poprush --balance --plays 20 --jobs J` into a folder of its own, its output dropped.
Run runBalance(int jobs) {
    char out[] = "/tmp/poprush-bench-balance-XXXXXX";
    if (!mkdtemp(out)) {
        return {};
    }
    const std::string jobsText = std::to_string(jobs);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execl(POPRUSH_EXE, POPRUSH_EXE, "--balance", "--plays", "20", "--jobs", jobsText.c_str(),
              "--out", out, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = cpuOf(usage);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string clean = std::string("rm -rf '") + out + "'";
    std::system(clean.c_str());
    return run;
}

void BM_WholeReport(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        Run all = runBalance(cores);
        Run one = runBalance(1);
        if (!all.ok || !one.ok) {
            state.SkipWithError("poprush --balance failed");
            return;
        }
        const double plays = 90.0 * 20 * 2;
        state.counters["workers"] = cores;
        state.counters["wall_s"] = all.wall;
        state.counters["of_60s_budget"] = all.wall / 60;
        state.counters["cpu_s"] = all.cpu;
        state.counters["plays_per_cpu_s"] = plays / all.cpu;
        state.counters["one_worker_wall_s"] = one.wall;
        state.counters["ratio"] = all.wall / one.wall;
    }
}
BENCHMARK(BM_WholeReport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
