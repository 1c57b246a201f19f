// The downloader against nginx on loopback, side by side with curl on the same
// file in the same run, every download written to a file in the same folder, curl's
// and netfetch's timed as processes from their start to their end.
//  - BM_DownloadRateLimited: nginx limited to 20 MB/s; HttpFile ticked every
//    0.1 s by the engine's scheduler inside a director stepping at 60 frames a
//    second, and the netfetch program. Counters: file_MBps, curl_MBps, x_curl (file
//    over curl) and netfetch_x_curl against goal_x_curl, longest_tick_ms against
//    goal_tick_ms (and longest_tick_cpu_ms, the longest tick's own CPU time), ticks,
//    ticks_over_5ms.
//  - BM_DownloadUnlimited: a 200 MB file; the netfetch program (which drives
//    HttpFile every 1 ms) against curl, both processes, by time (x_curl against
//    goal_x_curl) and by CPU time (cpu_x_curl: netfetch's over curl's); and the same
//    director download as above for its longest tick (director_MBps, longest_tick_ms).
// Both write what a tick received to the file before they report it as progress.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for
// medians.

#include <benchmark/benchmark.h>
#include <limits.h>
#include <sys/resource.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "net/HttpFile.h"
#include "net/Log.h"
#include "net/engine/EngineTickSource.h"
#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Program.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const double kMB = 1024.0 * 1024.0;

void quiet(const char*) {}

// Passes ticks on to another source and times each call, by the wall clock and by the
// thread's own CPU time: a tick that took long on the wall but not on the CPU was
// waiting for a core, not working.
class TimedTickSource : public net::TickSource {
public:
    explicit TimedTickSource(net::TickSource* inner) : m_inner(inner) {}
    void start(const void* owner, float interval, std::function<void(float)> tick) override {
        m_inner->start(owner, interval, [this, tick](float dt) {
            auto begin = SteadyClock::now();
            double cpuBegin = threadCpuMs();
            tick(dt);
            std::chrono::duration<double, std::milli> took = SteadyClock::now() - begin;
            m_longestMs = std::max(m_longestMs, took.count());
            m_longestCpuMs = std::max(m_longestCpuMs, threadCpuMs() - cpuBegin);
            m_ticks += 1;
            m_slowTicks += took.count() > 5.0;
        });
    }
    void stop(const void* owner) override { m_inner->stop(owner); }
    double longestMs() const { return m_longestMs; }
    double longestCpuMs() const { return m_longestCpuMs; }
    int ticks() const { return m_ticks; }
    int slowTicks() const { return m_slowTicks; }

private:
    net::TickSource* m_inner;
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    double m_longestMs = 0;
    double m_longestCpuMs = 0;
    int m_ticks = 0;
    int m_slowTicks = 0;  // over 5 ms
};

struct Download {
    bool done = false;
    bool failed = false;
};

void onFileEvent(void* self, net::HTTP_FILE_EVENT event, void*) {
    Download& d = *static_cast<Download*>(self);
    d.done = d.done || event == net::HTTP_FILE_DONE;
    d.failed = d.failed || event == net::HTTP_FILE_FAILED;
}

struct DirectorRun {
    double seconds = -1;  // negative when the file did not arrive whole
    double longestTickMs = 0;
    double longestTickCpuMs = 0;
    int ticks = 0;
    int slowTicks = 0;
};

// Downloads url into target with HttpFile on the engine's ticks, stepping the
// director at 60 frames a second by the wall clock.
DirectorRun downloadInDirector(const std::string& url, const std::string& target,
                               long long expected) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    net::EngineTickSource engineTicks;
    TimedTickSource ticks(&engineTicks);
    DirectorRun run;
    Download d;
    {
        net::HttpFile file(&ticks);
        file.setHandler(&onFileEvent, &d);
        auto start = SteadyClock::now();
        auto last = start;
        auto frame = std::chrono::microseconds(16667);
        file.download(url.c_str(), target.c_str(), true);
        while (!d.done && !d.failed && SteadyClock::now() - start < std::chrono::seconds(120)) {
            std::this_thread::sleep_until(last + frame);
            auto now = SteadyClock::now();
            director->stepFrame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        std::chrono::duration<double> took = SteadyClock::now() - start;
        if (d.done && static_cast<long long>(fs::file_size(target)) == expected) {
            run.seconds = took.count();
        }
    }
    run.longestTickMs = ticks.longestMs();
    run.longestTickCpuMs = ticks.longestCpuMs();
    run.ticks = ticks.ticks();
    run.slowTicks = ticks.slowTicks();
    fs::remove(target);
    return run;
}

// Wall and CPU time of a program run to its end; seconds is negative when it failed.
struct ProcessRun {
    double seconds = -1;
    double cpuSeconds = 0;
};

double cpuSecondsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs argv, which downloads into target, and removes target after it.
ProcessRun timeDownloadProgram(const std::vector<std::string>& argv, const std::string& target) {
    double cpuBefore = cpuSecondsOfChildren();
    auto start = SteadyClock::now();
    int code = nettest::runProgram(argv).exitCode;
    std::chrono::duration<double> took = SteadyClock::now() - start;
    ProcessRun run;
    run.cpuSeconds = cpuSecondsOfChildren() - cpuBefore;
    if (code == 0) {
        run.seconds = took.count();
    }
    fs::remove(target);
    return run;
}

std::string netfetchProgram() {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return "";
    }
    return (fs::path(self).parent_path() / "../net/netfetch/netfetch").string();
}

ProcessRun netfetch(const std::string& url, const std::string& target) {
    return timeDownloadProgram({netfetchProgram(), url, target}, target);
}

ProcessRun curl(const std::string& url, const std::string& target) {
    return timeDownloadProgram({"curl", "-s", "-o", target, url}, target);
}

void writeFile(const std::string& path, long long size) {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>(i * 2654435761u >> 24);
    }
    std::ofstream file(path, std::ios::binary);
    for (long long left = size; left > 0; left -= static_cast<long long>(block.size())) {
        file.write(block.data(), std::min<long long>(left, block.size()));
    }
}

bool startNginx(nettest::NginxServer& nginx, long long size, benchmark::State& state) {
    net::setLogSink(&quiet);
    writeFile(nginx.docRoot() + "/file.bin", size);
    if (!nginx.start("location /limited/ { alias " + nginx.docRoot() + "/; limit_rate 20m; }")) {
        state.SkipWithError(nginx.lastError().c_str());
        return false;
    }
    return true;
}

void BM_DownloadRateLimited(benchmark::State& state) {
    const long long size = 100LL * 1024 * 1024;  // five seconds at the limit
    nettest::NginxServer nginx;
    if (!startNginx(nginx, size, state)) {
        return;
    }
    std::string url = nginx.url("/limited/file.bin");
    std::string target = nginx.docRoot() + "/../got.bin";
    for (auto _ : state) {
        DirectorRun run = downloadInDirector(url, target, size);
        ProcessRun byNetfetch = netfetch(url, target);
        ProcessRun byCurl = curl(url, target);
        if (run.seconds <= 0 || byNetfetch.seconds <= 0 || byCurl.seconds <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["file_MBps"] = size / run.seconds / kMB;
        state.counters["curl_MBps"] = size / byCurl.seconds / kMB;
        state.counters["x_curl"] = byCurl.seconds / run.seconds;
        state.counters["netfetch_x_curl"] = byCurl.seconds / byNetfetch.seconds;
        state.counters["goal_x_curl"] = 0.95;
        state.counters["longest_tick_ms"] = run.longestTickMs;
        state.counters["longest_tick_cpu_ms"] = run.longestTickCpuMs;
        state.counters["goal_tick_ms"] = 5;
        state.counters["ticks"] = run.ticks;
        state.counters["ticks_over_5ms"] = run.slowTicks;
    }
}
BENCHMARK(BM_DownloadRateLimited)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DownloadUnlimited(benchmark::State& state) {
    const long long size = 200LL * 1024 * 1024;
    nettest::NginxServer nginx;
    if (!startNginx(nginx, size, state)) {
        return;
    }
    std::string url = nginx.url("/file.bin");
    std::string target = nginx.docRoot() + "/../got.bin";
    for (auto _ : state) {
        ProcessRun byNetfetch = netfetch(url, target);
        ProcessRun byCurl = curl(url, target);
        DirectorRun run = downloadInDirector(url, target, size);
        if (run.seconds <= 0 || byNetfetch.seconds <= 0 || byCurl.seconds <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(byNetfetch.seconds);
        state.counters["netfetch_MBps"] = size / byNetfetch.seconds / kMB;
        state.counters["curl_MBps"] = size / byCurl.seconds / kMB;
        state.counters["x_curl"] = byCurl.seconds / byNetfetch.seconds;
        state.counters["goal_x_curl"] = 0.95;
        state.counters["cpu_x_curl"] = byNetfetch.cpuSeconds / byCurl.cpuSeconds;
        state.counters["director_MBps"] = size / run.seconds / kMB;
        state.counters["longest_tick_ms"] = run.longestTickMs;
        state.counters["longest_tick_cpu_ms"] = run.longestTickCpuMs;
        state.counters["goal_tick_ms"] = 5;
    }
}
BENCHMARK(BM_DownloadUnlimited)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
