// GET of a 64 MB file from nginx on loopback: the client's update() in a tight loop, side by side
// with curl -o /dev/null on the same file in the same run, one after the other in each iteration.
// Counters: client_MBps, curl_MBps (curl's own average download speed), both the median of the
// iterations, and x_curl = client / curl against goal_x_curl. Loopback speed swings with the
// machine's load, so the medians of alternating runs are what is compared.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/Median.h"
#include "net/HttpClient.h"
#include "net/Log.h"
#include "tests/net/support/NginxServer.h"
#include "tests/net/support/Program.h"

namespace {

using benchsupport::median;

const long long kFileSize = 64LL * 1024 * 1024;

struct Received {
    long long bytes = 0;
    bool done = false;
};

void onEvent(void* self, net::HTTPNOTIFY event, void* param) {
    Received& r = *static_cast<Received*>(self);
    if (event == net::HTTP_NOTIFY_DATA) {
        r.bytes += static_cast<net::HTTP_PIECE*>(param)->len;
    } else if (event != net::HTTP_NOTIFY_LENGTH) {
        r.done = true;
    }
}

void quiet(const char*) {}

// Seconds the client takes for the whole file; negative when it did not arrive whole.
double clientSeconds(const std::string& url) {
    net::HttpClient client;
    Received r;
    client.setHandler(&onEvent, &r);
    auto start = std::chrono::steady_clock::now();
    client.get(url.c_str(), 0);
    while (!r.done) {
        client.update(0);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return r.bytes == kFileSize ? took.count() : -1;
}

void BM_Get64MBFromNginxAgainstCurl(benchmark::State& state) {
    net::setLogSink(&quiet);
    nettest::NginxServer nginx;
    {
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(i * 2654435761u >> 24);
        }
        std::ofstream file(nginx.docRoot() + "/big.bin", std::ios::binary);
        for (long long i = 0; i < kFileSize / static_cast<long long>(block.size()); ++i) {
            file << block;
        }
    }
    if (!nginx.start()) {
        state.SkipWithError(nginx.lastError().c_str());
        return;
    }
    std::string url = nginx.url("/big.bin");
    std::vector<double> clientSpeeds;
    std::vector<double> curlSpeeds;
    for (auto _ : state) {
        double seconds = clientSeconds(url);
        double curlSpeed = nettest::curlBytesPerSecond(url);
        if (seconds <= 0 || curlSpeed <= 0) {
            state.SkipWithError("a download failed");
            return;
        }
        state.SetIterationTime(seconds);
        clientSpeeds.push_back(kFileSize / seconds);
        curlSpeeds.push_back(curlSpeed);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["client_MBps"] = median(clientSpeeds) / 1e6;
    state.counters["curl_MBps"] = median(curlSpeeds) / 1e6;
    state.counters["x_curl"] = median(clientSpeeds) / median(curlSpeeds);
    state.counters["goal_x_curl"] = 0.8;
    net::setLogSink(nullptr);
}

BENCHMARK(BM_Get64MBFromNginxAgainstCurl)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace
