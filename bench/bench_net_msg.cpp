// The message channel against the envelope-speaking test peer on loopback,
// with the worker's 1 ms passes.
//  - BM_MsgRoundTrips: messages queued at once, responses taken by polling
//    update(); counters: round_trips_per_s, mean_ms.
//  - BM_MsgDeliveryTick: one message at a time, its response taken once by
//    polling and once by a 0.1 s tick as the engine gives it; counters:
//    polled_ms, ticked_ms and added_ms (their difference, the tick's share).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "net/HttpMsg.h"
#include "net/Log.h"
#include "net/ManualTickSource.h"
#include "tests/net/peers/EnvelopePeer.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

void quiet(const char*) {}

class Counter : public net::HttpMsgHandler {
public:
    void parse(net::NET_MSG* msg) override {
        ++answered;
        failed += msg->result != 0;
    }
    int answered = 0;
    int failed = 0;
};

double msSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void BM_MsgRoundTrips(benchmark::State& state) {
    net::setLogSink(&quiet);
    EnvelopePeer peer;
    if (!peer.running()) {
        state.SkipWithError("the envelope peer did not start");
        return;
    }
    const int kMessages = 500;
    for (auto _ : state) {
        Counter counter;
        net::HttpMsg channel;
        channel.setUrl(peer.url("/echo").c_str());
        channel.setHandler(&counter);
        auto start = SteadyClock::now();
        for (int i = 0; i < kMessages; ++i) {
            channel.sendMsg(static_cast<unsigned short>(i), "ping", 4);
        }
        while (counter.answered < kMessages) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            channel.update(0);
        }
        double ms = msSince(start);
        if (counter.failed > 0) {
            state.SkipWithError("a request failed");
            return;
        }
        state.counters["round_trips_per_s"] = kMessages / (ms / 1000);
        state.counters["mean_ms"] = ms / kMessages;
    }
}
BENCHMARK(BM_MsgRoundTrips)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Mean milliseconds from sendMsg to the handler over `count` messages; a tick
// source, when given, is advanced every 0.1 s of wall time, else update() is polled.
double meanLatencyMs(const std::string& url, net::ManualTickSource* ticks, int count) {
    Counter counter;
    net::HttpMsg channel(ticks);
    channel.setUrl(url.c_str());
    channel.setHandler(&counter);
    auto nextTick = SteadyClock::now();
    double total = 0;
    for (int i = 0; i < count; ++i) {
        // Messages leave at different moments of the tick's period.
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 13)));
        auto sent = SteadyClock::now();
        channel.sendMsg(static_cast<unsigned short>(i), "ping", 4);
        while (counter.answered <= i) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (!ticks) {
                channel.update(0);
            } else if (SteadyClock::now() >= nextTick) {
                nextTick += std::chrono::milliseconds(100);
                ticks->advance(0.1f);
            }
        }
        total += msSince(sent);
    }
    return total / count;
}

void BM_MsgDeliveryTick(benchmark::State& state) {
    net::setLogSink(&quiet);
    EnvelopePeer peer;
    if (!peer.running()) {
        state.SkipWithError("the envelope peer did not start");
        return;
    }
    for (auto _ : state) {
        net::ManualTickSource ticks;
        double polled = meanLatencyMs(peer.url("/echo"), nullptr, 60);
        double ticked = meanLatencyMs(peer.url("/echo"), &ticks, 60);
        state.counters["polled_ms"] = polled;
        state.counters["ticked_ms"] = ticked;
        state.counters["added_ms"] = ticked - polled;
    }
}
BENCHMARK(BM_MsgDeliveryTick)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
