// The downloader against nginx on loopback, side by side with curl on the same
// file in the same run.
//  - BM_DownloadRateLimited: nginx limited to 20 MB/s; HttpFile ticked every
//    0.1 s by the engine's scheduler inside a director stepping at 60 frames a
//    second. Counters: file_MBps, curl_MBps, ratio, longest_tick_ms, ticks,
//    ticks_over_5ms.
//  - BM_DownloadUnlimited: a 64 MB file; the same director download, the
//    netfetch program (which drives HttpFile every 1 ms), and curl. Counters:
//    director_MBps, netfetch_MBps, curl_MBps, longest_tick_ms.

#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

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

// Passes ticks on to another source and times each call.
class TimedTickSource : public net::TickSource {
public:
    explicit TimedTickSource(net::TickSource* inner) : m_inner(inner) {}
    void start(const void* owner, float interval, std::function<void(float)> tick) override {
        m_inner->start(owner, interval, [this, tick](float dt) {
            auto begin = SteadyClock::now();
            tick(dt);
            std::chrono::duration<double, std::milli> took = SteadyClock::now() - begin;
            m_longestMs = std::max(m_longestMs, took.count());
            m_ticks += 1;
            m_slowTicks += took.count() > 5.0;
        });
    }
    void stop(const void* owner) override { m_inner->stop(owner); }
    double longestMs() const { return m_longestMs; }
    int ticks() const { return m_ticks; }
    int slowTicks() const { return m_slowTicks; }

private:
    net::TickSource* m_inner;
    double m_longestMs = 0;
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
    run.ticks = ticks.ticks();
    run.slowTicks = ticks.slowTicks();
    fs::remove(target);
    return run;
}

// Seconds netfetch takes for url; negative when it failed.
double netfetchSeconds(const std::string& url, const std::string& target) {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return -1;
    }
    std::string program = (fs::path(self).parent_path() / "../net/netfetch/netfetch").string();
    auto start = SteadyClock::now();
    int code = nettest::runProgram({program, url, target}).exitCode;
    std::chrono::duration<double> took = SteadyClock::now() - start;
    fs::remove(target);
    return code == 0 ? took.count() : -1;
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
        double curlSpeed = nettest::curlBytesPerSecond(url);
        if (run.seconds <= 0 || curlSpeed <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        double fileSpeed = size / run.seconds;
        state.counters["file_MBps"] = fileSpeed / kMB;
        state.counters["curl_MBps"] = curlSpeed / kMB;
        state.counters["ratio"] = fileSpeed / curlSpeed;
        state.counters["longest_tick_ms"] = run.longestTickMs;
        state.counters["ticks"] = run.ticks;
        state.counters["ticks_over_5ms"] = run.slowTicks;
    }
}
BENCHMARK(BM_DownloadRateLimited)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DownloadUnlimited(benchmark::State& state) {
    const long long size = 64LL * 1024 * 1024;
    nettest::NginxServer nginx;
    if (!startNginx(nginx, size, state)) {
        return;
    }
    std::string url = nginx.url("/file.bin");
    std::string target = nginx.docRoot() + "/../got.bin";
    for (auto _ : state) {
        DirectorRun run = downloadInDirector(url, target, size);
        double netfetch = netfetchSeconds(url, target);
        double curlSpeed = nettest::curlBytesPerSecond(url);
        if (run.seconds <= 0 || netfetch <= 0 || curlSpeed <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        state.counters["director_MBps"] = size / run.seconds / kMB;
        state.counters["netfetch_MBps"] = size / netfetch / kMB;
        state.counters["curl_MBps"] = curlSpeed / kMB;
        state.counters["longest_tick_ms"] = run.longestTickMs;
    }
}
BENCHMARK(BM_DownloadUnlimited)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
