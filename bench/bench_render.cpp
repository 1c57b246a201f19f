// The floor every frame figure is divided by (bench/support/Floor.h); the real program's
// drawing while its bot plays, by its CPU time; and the start-up of poprush to its first
// presented frame: headless, and in a window under an X server of the benchmark's own (Xvfb)
// as an indication of what a desktop adds, each with the shutdown after it. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "bench/support/SoftwareStage.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Floor(benchmark::State& state) {
    benchsupport::Floor& floor = *benchsupport::softwareStage().floor;
    for (auto _ : state) {
        state.SetIterationTime(floor.time());
    }
}
BENCHMARK(BM_Floor)->UseManualTime()->Unit(benchmark::kMillisecond);

/// An X server of its own for the window's start-up, from the first use to the end of the
/// run; its display is "" when Xvfb cannot be started.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        ssize_t got = m_pid > 0 ? read(fds[0], number, sizeof number - 1) : 0;
        close(fds[0]);
        if (got > 0) {
            m_display = ":" + std::to_string(std::atoi(number));
        }
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

/// Starts poprush with `args`, headless or (with a `display`) in a window on it, its
/// standard output on `out`; returns its process id, or -1.
pid_t spawnPoprush(const std::vector<std::string>& args, int out, const std::string& display) {
    std::vector<const char*> argv{POPRUSH_EXE};
    if (display.empty()) {
        argv.push_back("--headless");
    }
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        freopen("/dev/null", "w", stderr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        execv(POPRUSH_EXE, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return pid;
}

/// Starts poprush for one frame that it reports, headless or (with a `display`) in a window
/// on it, with its standard output on `out`; returns its process id, or -1.
pid_t startPoprush(int out, const std::string& display) {
    return spawnPoprush(
        {"--frames", "1", "--report-first-frame", "--data-dir", "/tmp/poprush-bench-data"}, out,
        display);
}

/// Reads `lines` until poprush says its first frame is presented; false when it never does.
bool waitForFirstFrame(FILE* lines) {
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
        if (std::strcmp(line, "poprush: first frame presented\n") == 0) {
            return true;
        }
    }
    return false;
}

/// Start-up as a player waits for it: from the fork of poprush to its first presented
/// frame, whatever the first scene is (loading the sprite sheet, fonts and sounds and
/// drawing that frame), headless or in a window on `display`. Then the shutdown, from that
/// frame to the exit, which a player closing the window waits for too (shutdown_ms).
void measureStartup(benchmark::State& state, const std::string& display) {
    double shutdowns = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        Clock::time_point start = Clock::now();
        pid_t pid = startPoprush(out[1], display);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        bool presented = pid > 0 && waitForFirstFrame(lines);
        double firstFrame = secondsSince(start);
        while (std::fgetc(lines) != EOF) {
        }
        std::fclose(lines);
        int status = 0;
        bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                      WEXITSTATUS(status) == 0;
        if (!presented || !exited) {
            state.SkipWithError("poprush failed or never presented a frame");
            break;
        }
        state.SetIterationTime(firstFrame);
        shutdowns += secondsSince(start) - firstFrame;
    }
    state.counters["shutdown_ms"] = shutdowns * 1e3 / static_cast<double>(state.iterations());
}

/// The CPU time (user and system) of a headless run of poprush with `args`; -1 when it
/// fails.
double cpuSecondsOf(std::vector<std::string> args) {
    const std::string data = "/tmp/poprush-bench-cpu-" + std::to_string(getpid());
    args.insert(args.end(), {"--data-dir", data});
    const int out = open("/dev/null", O_WRONLY);
    const pid_t pid = spawnPoprush(args, out, "");
    close(out);
    int status = 0;
    rusage usage{};
    const bool exited = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return exited ? seconds(usage.ru_utime) + seconds(usage.ru_stime) : -1;
}

/// The real program drawing while its bot plays (the menus, then the first level), headless:
/// the CPU time of a run drawn less that of the same run undrawn (--no-draw), each a run of
/// 2400 frames less one of 600 so that the start-up drops out, per frame; over the floor's
/// time (`x_floor`), goal at most 3. The drawn run plays its sounds into SDL's dummy
/// driver, which the undrawn one does not.
void BM_TheProgramDrawingWhileItsBotPlays(benchmark::State& state) {
    benchsupport::Floor& floor = *benchsupport::softwareStage().floor;
    constexpr int kShort = 600, kLong = 2400;
    std::vector<double> perFrame, floors;
    for (auto _ : state) {
        double drawn = 0;
        for (bool draw : {true, false}) {
            auto run = [draw](int frames) {
                std::vector<std::string> args{"--bot", "--seed-time", "1767225600", "--frames",
                                              std::to_string(frames)};
                if (!draw) {
                    args.push_back("--no-draw");
                }
                return cpuSecondsOf(args);
            };
            const double seconds = run(kLong) - run(kShort);
            drawn += draw ? seconds : -seconds;
        }
        perFrame.push_back(drawn / (kLong - kShort));
        for (int i = 0; i < 100; ++i) {
            floors.push_back(floor.time());
        }
        state.SetIterationTime(perFrame.back());
    }
    state.counters["draw_ms_per_frame"] = benchsupport::median(perFrame) * 1e3;
    state.counters["floor_ms"] = benchsupport::median(floors) * 1e3;
    state.counters["x_floor"] = benchsupport::median(perFrame) / benchsupport::median(floors);
    state.counters["goal_x_floor"] = 3;
}
BENCHMARK(BM_TheProgramDrawingWhileItsBotPlays)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    measureStartup(state, "");
    state.counters["goal_ms"] = 35;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same in a 360 x 600 window drawn by SDL's choice of renderer: an indication only,
/// since the X server, its GL and the window manager's absence are not a player's desktop.
void BM_StartupToFirstFrameInAWindow(benchmark::State& state) {
    static XServer server;
    if (server.display().empty()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    measureStartup(state, server.display());
}
BENCHMARK(BM_StartupToFirstFrameInAWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
