#include "net/netfetch/Netfetch.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "net/Log.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
}

// The library's log lines are kept from the progress line; the last few
// explain a failure.
std::mutex g_logLock;
std::deque<std::string> g_lastLogs;
const size_t kLogsKept = 3;

const size_t kTimestampLength = 20;  // "YYYY-MM-DD hh:mm:ss "

int terminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

long long partialSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

double seconds(SteadyClock::duration span) {
    return std::chrono::duration<double>(span).count();
}

}  // namespace

const char* Netfetch::usage() {
    return "usage: netfetch URL FILE [--resume]\n"
           "  Downloads URL (http://host[:port]/path) into FILE through FILE.tmp.\n"
           "  --resume  goes on from the FILE.tmp that an interrupted run left.\n";
}

bool Netfetch::parse(int argc, char** argv, Options* options, std::string* error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resume") {
            options->resume = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option " + arg;
            return false;
        } else if (positional == 0) {
            options->url = arg;
            ++positional;
        } else if (positional == 1) {
            options->file = arg;
            ++positional;
        } else {
            *error = "too many arguments";
            return false;
        }
    }
    if (positional < 2) {
        *error = "URL and FILE are needed";
        return false;
    }
    return true;
}

Netfetch::Netfetch(const Options& options)
    : m_options(options), m_terminal(isatty(STDERR_FILENO) == 1) {
    if (m_terminal) {
        m_width = terminalWidth();
    }
}

void Netfetch::onLogLine(const char* line) {
    std::lock_guard<std::mutex> scope(g_logLock);
    g_lastLogs.push_back(std::strlen(line) > kTimestampLength ? line + kTimestampLength : line);
    if (g_lastLogs.size() > kLogsKept) {
        g_lastLogs.pop_front();
    }
}

void Netfetch::onEvent(void* self, HTTP_FILE_EVENT event, void* param) {
    Netfetch* fetch = static_cast<Netfetch*>(self);
    int value = static_cast<int>(reinterpret_cast<intptr_t>(param));
    switch (event) {
        case HTTP_FILE_SIZE:
            fetch->m_total = value;
            break;
        case HTTP_FILE_PROGRESS:
            fetch->m_received = value;
            break;
        case HTTP_FILE_DONE:
            fetch->m_done = true;
            break;
        case HTTP_FILE_FAILED:
            fetch->m_failed = true;
            break;
        default:
            break;
    }
}

int Netfetch::run() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    LogSink previous = setLogSink(&Netfetch::onLogLine);
    // A program has no frames to share with, so it drives the downloader every
    // millisecond instead of every 0.1 s; each call still keeps to its budget.
    HttpFile file;
    file.setHandler(&Netfetch::onEvent, this);
    m_start = SteadyClock::now();
    m_lastLine = m_start;
    if (m_options.resume) {
        m_startBytes = partialSize(m_options.file + ".tmp");
        m_received = m_startBytes;
        file.resumeDownload(m_options.url.c_str(), m_options.file.c_str());
    } else {
        file.download(m_options.url.c_str(), m_options.file.c_str(), true);
    }
    auto nextLine = m_start;
    while (!m_done && !m_failed && !g_interrupted) {
        file.onTimer(0.001f);
        auto now = SteadyClock::now();
        if (now >= nextLine) {
            nextLine = now + std::chrono::milliseconds(100);
            show(now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = finish(SteadyClock::now());
    setLogSink(previous);
    return code;
}

void Netfetch::show(SteadyClock::time_point now) {
    m_progress.sample(now, m_received);
    if (m_terminal) {
        drawBar();
    } else if (now - m_lastLine >= std::chrono::seconds(1)) {
        m_lastLine = now;
        std::string line = ProgressLine::format(m_received, m_total, m_progress.speed(), 0);
        std::fprintf(stderr, "netfetch: %s\n", line.c_str());
        std::fflush(stderr);
    }
}

void Netfetch::drawBar() {
    std::string line = ProgressLine::format(m_received, m_total, m_progress.speed(), m_width - 1);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}

int Netfetch::finish(SteadyClock::time_point now) {
    if (m_terminal) {
        if (m_done) {
            drawBar();  // the finished state, however fast it came
        }
        std::fprintf(stderr, "\n");
    }
    if (m_done) {
        double took = seconds(now - m_start);
        long long fetched = m_received - m_startBytes;
        std::fprintf(stderr, "netfetch: saved %s (%lld bytes in %.1f s, %s/s)\n",
                     m_options.file.c_str(), m_received, took,
                     ProgressLine::humanBytes(took > 0 ? fetched / took : 0).c_str());
        return 0;
    }
    if (m_failed) {
        std::lock_guard<std::mutex> scope(g_logLock);
        std::string why;
        for (const std::string& line : g_lastLogs) {
            why += (why.empty() ? "" : "; ") + line;
        }
        std::fprintf(stderr,
                     "netfetch: cannot download %s: the server could not be reached, refused "
                     "the request or the file could not be written (%s)\n",
                     m_options.url.c_str(), why.c_str());
        return 1;
    }
    std::fprintf(stderr, "netfetch: interrupted; %s.tmp is kept, --resume goes on from it\n",
                 m_options.file.c_str());
    return 130;
}

}  // namespace net
