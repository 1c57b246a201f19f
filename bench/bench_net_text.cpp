// GB2312 <-> UTF-8 conversion against the system's iconv, on the same 1 MiB of
// mixed ASCII and Chinese text. Each iteration converts the text once with ours and
// once with iconv; the time is ours, x_iconv is iconv's time over ours (above 1:
// faster than iconv), goal_x_iconv the least it should be. TenProcesses runs each
// comparison again in ten processes of its own and reports the least and the most
// x_iconv among them.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "net/Encoding.h"

namespace {

constexpr size_t kTextSize = 1 << 20;

// Words of ASCII and runs of common characters (the full GB2312 rows B0-D6), as in a
// chat or a page of news; the same text every run.
std::string makeGbText() {
    std::string text;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (text.size() < kTextSize - 64) {
        for (unsigned i = 0, n = 2 + next() % 8; i < n; ++i) {
            text += static_cast<char>('a' + next() % 26);
        }
        text += ' ';
        for (unsigned i = 0, n = 1 + next() % 12; i < n; ++i) {
            text += static_cast<char>(0xB0 + next() % 39);
            text += static_cast<char>(0xA1 + next() % 94);
        }
        text += next() % 4 == 0 ? ". " : ", ";
    }
    return text;
}

const std::string& gbText() {
    static const std::string text = makeGbText();
    return text;
}

const std::string& utf8Text() {
    static const std::string text = [] {
        std::vector<char> out(gbText().size() * 3 / 2 + 1);
        net::gb_2_utf8(gbText().c_str(), out.data());
        return std::string(out.data());
    }();
    return text;
}

// One iconv conversion of the whole text, state reset first, as a caller would.
size_t convertWithIconv(iconv_t handle, const std::string& input, std::vector<char>& out) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* write = out.data();
    size_t outLeft = out.size();
    if (iconv(handle, &in, &inLeft, &write, &outLeft) == static_cast<size_t>(-1)) {
        return 0;
    }
    return out.size() - outLeft;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Times `ours` and iconv from `from` to `to` on the same input, one after the other in
/// every iteration, so both see the same machine.
template <typename Convert>
void againstIconv(benchmark::State& state, Convert ours, const char* to, const char* from,
                  const std::string& input) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::vector<char> out(input.size() * 2 + 1);
    double oursTotal = 0;
    double iconvTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ours(input.c_str(), out.data()));
        double oursSeconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        size_t converted = convertWithIconv(handle, input, out);
        iconvTotal += secondsSince(start);
        if (converted == 0) {
            state.SkipWithError("iconv did not convert the whole text");
            break;
        }
        oursTotal += oursSeconds;
        state.SetIterationTime(oursSeconds);
    }
    iconv_close(handle);
    state.counters["iconv_ms"] = iconvTotal * 1e3 / static_cast<double>(state.iterations());
    state.counters["x_iconv"] = iconvTotal / oursTotal;
    state.counters["goal_x_iconv"] = 1.0;
}

void BM_gb_2_utf8(benchmark::State& state) {
    againstIconv(state, net::gb_2_utf8, "UTF-8", "CP936", gbText());
}

void BM_utf8_2_gb(benchmark::State& state) {
    againstIconv(state, net::utf8_2_gb, "CP936", "UTF-8", utf8Text());
}

BENCHMARK(BM_gb_2_utf8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_utf8_2_gb)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

/// The x_iconv of the first result in the benchmark's CSV output, or 0 when it has none.
double xIconvFromCsv(const std::string& csv) {
    std::istringstream lines(csv);
    std::string header;
    std::string result;
    std::getline(lines, header);
    std::getline(lines, result);
    std::vector<std::string> names = csvFields(header);
    std::vector<std::string> values = csvFields(result);
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == "\"x_iconv\"") {
            return std::strtod(values[i].c_str(), nullptr);
        }
    }
    return 0;
}

/// Runs this program again for the benchmark `name` alone, as a process of its own, and
/// returns the x_iconv it prints, or 0 when it prints none.
double xIconvInOwnProcess(const char* name) {
    int out[2];
    if (pipe(out) != 0) {
        return 0;
    }
    std::string filter = std::string("--benchmark_filter=^") + name + "/";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        freopen("/dev/null", "w", stderr);
        execl("/proc/self/exe", "bench_net_text", filter.c_str(), "--benchmark_format=csv",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string csv;
    char piece[4096];
    for (ssize_t got; (got = read(out[0], piece, sizeof piece)) > 0;) {
        csv.append(piece, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    bool exited =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return exited ? xIconvFromCsv(csv) : 0;
}

/// The comparison `name` in ten processes, one after the other. Each process lays out its
/// stack, heap and libraries afresh and may land on another core, so a conversion that
/// is ahead only in some of them shows in min_x_iconv.
void BM_TenProcesses(benchmark::State& state, const char* name) {
    double least = 0;
    double most = 0;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            double ratio = xIconvInOwnProcess(name);
            if (ratio == 0) {
                state.SkipWithError("a run printed no x_iconv");
                return;
            }
            least = run == 0 ? ratio : std::min(least, ratio);
            most = std::max(most, ratio);
        }
    }
    state.counters["min_x_iconv"] = least;
    state.counters["max_x_iconv"] = most;
    state.counters["goal_x_iconv"] = 1.0;
}

BENCHMARK_CAPTURE(BM_TenProcesses, gb_2_utf8, "BM_gb_2_utf8")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TenProcesses, utf8_2_gb, "BM_utf8_2_gb")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
