#include "net/netfetch/Netfetch.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "net/Log.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
}

// The library logs for a program's developer, not for the person who runs netfetch: its lines
// go nowhere unless --verbose asks for them, and then each clears the progress bar first.
bool g_logClearsBar = false;

void dropLogLine(const char*) {}

void printLogLine(const char* line) {
    std::fprintf(stderr, "%s%s\n", g_logClearsBar ? "\r\033[K" : "", line);
}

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

bool readInt(const std::string& text, int lowest, int highest, int* value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < lowest || number > highest) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Seconds, fractions allowed, as a whole number of milliseconds from 1 ms to an hour.
bool readSeconds(const std::string& text, int* milliseconds) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(number >= 0.001 && number <= 3600)) {
        return false;
    }
    *milliseconds = static_cast<int>(std::lround(number * 1000));
    return true;
}

// Reads the value of the option argv[*i] into `options`; false with the reason in `error`.
bool readValueOption(int argc, char** argv, int* i, Netfetch::Options* options,
                     std::string* error) {
    const std::string name = argv[*i];
    if (*i + 1 >= argc) {
        *error = name + " needs a value";
        return false;
    }
    const std::string value = argv[++*i];
    bool ok = name == "--retries" ? readInt(value, 0, 1000, &options->retries)
                                  : readSeconds(value, &options->timeoutMs);
    if (!ok) {
        *error = "bad value for " + name + ": " + value;
    }
    return ok;
}

std::string systemError(int code) {
    return std::strerror(code);
}

}  // namespace

const char* Netfetch::usage() {
    return "usage: netfetch URL FILE [--resume] [--retries N] [--timeout SECONDS] [--verbose]\n"
           "  Downloads URL (http://host[:port]/path) into FILE through FILE.tmp.\n"
           "  --resume           goes on from the FILE.tmp that an interrupted run left.\n"
           "  --retries N        asks again up to N times in a row when a try gets no\n"
           "                     further than the ones before it: the connection closes\n"
           "                     early or the server falls silent (default 3).\n"
           "  --timeout SECONDS  the silence that counts as falling silent (default 60 s\n"
           "                     before the first byte of an answer, 10 s after each piece).\n"
           "  --verbose          also shows the network library's own log lines.\n";
}

bool Netfetch::parse(int argc, char** argv, Options* options, std::string* error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resume") {
            options->resume = true;
        } else if (arg == "--verbose") {
            options->verbose = true;
        } else if (arg == "--retries" || arg == "--timeout") {
            if (!readValueOption(argc, argv, &i, options, error)) {
                return false;
            }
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

void Netfetch::onEvent(void* self, HTTP_FILE_EVENT event, void* param) {
    Netfetch* fetch = static_cast<Netfetch*>(self);
    int value = static_cast<int>(reinterpret_cast<intptr_t>(param));
    switch (event) {
        case HTTP_FILE_SIZE:
            fetch->m_total = value;
            break;
        case HTTP_FILE_PROGRESS:
            fetch->m_received = value;
            fetch->m_tries.reached(value);
            break;
        case HTTP_FILE_CLOSED:
            fetch->m_received = value;
            fetch->m_closed = true;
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
    g_logClearsBar = m_terminal;
    LogSink previous = setLogSink(m_options.verbose ? &printLogLine : &dropLogLine);
    // A program has no frames to share with, so it drives the downloader every
    // millisecond instead of every 0.1 s; each call still keeps to its budget.
    HttpFile file;
    file.setHandler(&Netfetch::onEvent, this);
    if (m_options.timeoutMs > 0) {
        file.setTimeouts(m_options.timeoutMs, m_options.timeoutMs);
    }
    m_start = SteadyClock::now();
    m_lastLine = m_start;
    if (m_options.resume) {
        m_startBytes = partialSize(m_options.file + ".tmp");
        m_received = m_startBytes;
        file.resumeDownload(m_options.url.c_str(), m_options.file.c_str());
    } else {
        file.download(m_options.url.c_str(), m_options.file.c_str(), true);
    }
    m_tries = TryCounter(m_startBytes);
    m_requests = file.getRequests();
    auto nextLine = m_start;
    while (!m_done && !m_failed && !g_interrupted) {
        file.onTimer(0.001f);
        if ((m_closed || file.getRequests() != m_requests) && !nextTry(file)) {
            break;
        }
        auto now = SteadyClock::now();
        if (now >= nextLine) {
            nextLine = now + std::chrono::milliseconds(100);
            show(now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = finish(SteadyClock::now(), file);
    setLogSink(previous);
    return code;
}

// A try ends when its connection closes early, and netfetch asks again at once from where the
// file is; or when the downloader's watchdog has asked again after the silence. The downloader
// itself never gives up; a program that a person waits for does, once the retries it was
// allowed got no further. Returns false then.
bool Netfetch::nextTry(HttpFile& file) {
    m_lastTryClosed = m_closed;
    m_closed = false;
    m_failedTries =
        m_tries.end(m_lastTryClosed ? TryCounter::End::Closed : TryCounter::End::Silent);
    if (m_failedTries > m_options.retries) {
        return false;
    }
    if (m_lastTryClosed && file.getRequests() == m_requests) {
        say("the connection closed after " + bytesSoFar() + "; asking again from byte " +
            std::to_string(m_received));
        file.askAgain();
    }
    m_requests = file.getRequests();
    return true;
}

// A line of its own between the progress lines; on a terminal it takes the bar's place, and
// the bar is drawn again below it.
void Netfetch::say(const std::string& line) {
    std::fprintf(stderr, "%snetfetch: %s\n", m_terminal ? "\r\033[K" : "", line.c_str());
    std::fflush(stderr);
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

int Netfetch::finish(SteadyClock::time_point now, HttpFile& file) {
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
    std::string reason = g_interrupted ? "" : reasonFor(file);
    file.close();  // the partial file is complete on disk before it is looked at
    std::string partial = keepOrRemovePartial();
    if (g_interrupted) {
        std::fprintf(stderr, "netfetch: interrupted%s\n", partial.c_str());
        return 130;
    }
    std::fprintf(stderr, "netfetch: cannot download %s: %s%s\n", m_options.url.c_str(),
                 reason.c_str(), partial.c_str());
    return 1;
}

// What went wrong, in the words a person needs to act on it.
std::string Netfetch::reasonFor(const HttpFile& file) const {
    const std::string tmp = m_options.file + ".tmp";
    if (!m_failed) {
        return gaveUpReason();
    }
    const Failure& failure = file.failure();
    switch (failure.kind) {
        case Failure::Kind::BadUrl:
            return "not a URL of the form http://host[:port]/path (with a port from 1 to 65535)";
        case Failure::Kind::NoSuchHost:
            return "cannot resolve the host name";
        case Failure::Kind::ConnectFailed:
            return "cannot connect to the server: " + systemError(failure.code);
        case Failure::Kind::HttpStatus:
            return "the server answered with HTTP status " + std::to_string(failure.code);
        case Failure::Kind::BadResponse:
            return "the server's answer cannot be read as HTTP";
        case Failure::Kind::DifferentLengths:
            return "the server's answer gives two different lengths for the file";
        case Failure::Kind::TooLarge:
            return "the file is longer than 2 GiB, which this downloader cannot fetch";
        case Failure::Kind::FileCreate:
            return "cannot create " + tmp + ": " + systemError(failure.code);
        case Failure::Kind::FileWrite:
            return "cannot write " + tmp + ": " + systemError(failure.code);
        case Failure::Kind::FileRename:
            return "cannot rename " + tmp + " to " + m_options.file + ": " +
                   systemError(failure.code);
        default:
            return "the download failed";
    }
}

std::string Netfetch::gaveUpReason() const {
    const std::string tries = std::to_string(m_failedTries) + " tries in a row";
    if (m_tries.failedSilently()) {
        char each[32] = "";
        if (m_options.timeoutMs > 0) {
            std::snprintf(each, sizeof each, ", %g s each", m_options.timeoutMs / 1000.0);
        }
        return "the server sent no data on " + tries + each + "; giving up";
    }
    return std::string(m_lastTryClosed ? "the connection closed" : "the server fell silent") +
           " after " + bytesSoFar() + ", and " + tries + " got no further; giving up";
}

// "500 of 1000 bytes", or "500 bytes" while the file's length is not known.
std::string Netfetch::bytesSoFar() const {
    std::string total = m_total > 0 ? " of " + std::to_string(m_total) : "";
    return std::to_string(m_received) + total + " bytes";
}

// An empty FILE.tmp holds nothing to resume from and goes; one with bytes stays for --resume.
// Returns what to tell about it.
std::string Netfetch::keepOrRemovePartial() const {
    const std::string tmp = m_options.file + ".tmp";
    long long size = partialSize(tmp);
    if (size == 0) {
        std::remove(tmp.c_str());
        return "";
    }
    return "; " + tmp + " keeps " + std::to_string(size) + " bytes, --resume goes on from them";
}

}  // namespace net
