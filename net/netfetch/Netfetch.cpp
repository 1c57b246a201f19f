#include "net/netfetch/Netfetch.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The size of the partial file, -1 when there is no regular file at the name (a link there is
// never measured through).
long long partialSize(const std::string& path) {
    struct stat info {};
    bool regular = lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    return regular ? static_cast<long long>(info.st_size) : -1;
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

// Seconds, fractions allowed, as a whole number of milliseconds from `lowest` to an hour.
bool readSeconds(const std::string& text, double lowest, int* milliseconds) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(number >= lowest && number <= 3600)) {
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
    bool ok = false;
    if (name == "--retries") {
        ok = readInt(value, 0, 1000, &options->retries);
    } else if (name == "--retry-wait") {
        ok = readSeconds(value, 0, &options->retryWaitMs);
    } else {
        ok = readSeconds(value, 0.001, &options->timeoutMs);
    }
    if (!ok) {
        *error = "bad value for " + name + ": " + value;
    }
    return ok;
}

std::string systemError(int code) {
    return std::strerror(code);
}

// " in 0.5 s", or nothing for no pause.
std::string inSeconds(int ms) {
    char text[32] = "";
    if (ms > 0) {
        std::snprintf(text, sizeof text, " in %g s", ms / 1000.0);
    }
    return text;
}

bool refusedTmp(Failure::Kind kind) {
    return kind == Failure::Kind::TmpIsLink || kind == Failure::Kind::TmpNotRegular ||
           kind == Failure::Kind::TmpNotOwned || kind == Failure::Kind::TmpHasLinks;
}

// What the failures that need no figures mean to the person who ran netfetch.
struct PlainReason {
    Failure::Kind kind;
    const char* text;
};

const PlainReason kPlainReasons[] = {
    {Failure::Kind::BadUrl,
     "not a URL of the form http://host[:port]/path (with a port from 1 to 65535)"},
    {Failure::Kind::NoSuchHost, "cannot resolve the host name"},
    {Failure::Kind::NotHttp,
     "the server's answer is not HTTP: it does not begin with an HTTP/1.x status line"},
    {Failure::Kind::BadResponse, "the server's answer cannot be read as HTTP"},
    {Failure::Kind::DifferentLengths,
     "the server's answer gives two different lengths for the file"},
    {Failure::Kind::WrongRange,
     "the server sent another part of the file than the rest from the byte asked for"},
    {Failure::Kind::RangeNotAsked,
     "the server sent a part of the file when the whole was asked for"},
    {Failure::Kind::LengthChanged, "the file's length on the server changed during the download"},
    {Failure::Kind::TooManyForwards, "the server forwards in a loop"},
    {Failure::Kind::TooLarge, "the file is longer than 2 GiB, which this downloader cannot fetch"},
};

}  // namespace

const char* Netfetch::usage() {
    return "usage: netfetch URL FILE [--resume] [--retries N] [--retry-wait SECONDS]\n"
           "                [--timeout SECONDS] [--verbose]\n"
           "  Downloads URL (http://host[:port]/path) into FILE through FILE.tmp.\n"
           "  --resume              goes on from the FILE.tmp that an interrupted run left.\n"
           "  --retries N           asks again up to N times in a row when a try gets no\n"
           "                        further than the ones before it: the connection closes\n"
           "                        early or the server falls silent (default 3).\n"
           "  --retry-wait SECONDS  the pause before asking again after the first such try,\n"
           "                        doubled after each further one up to 8 s (default 0.5).\n"
           "  --timeout SECONDS     the silence that counts as falling silent (default 60 s\n"
           "                        until a first piece of the file, then 10 s); every byte\n"
           "                        the server sends starts it again.\n"
           "  --verbose             also shows the network library's own log lines.\n";
}

bool Netfetch::parse(int argc, char** argv, Options* options, std::string* error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resume") {
            options->resume = true;
        } else if (arg == "--verbose") {
            options->verbose = true;
        } else if (arg == "--retries" || arg == "--retry-wait" || arg == "--timeout") {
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
            fetch->endTry(TryCounter::End::Closed);
            break;
        case HTTP_FILE_SILENT:
            fetch->endTry(TryCounter::End::Silent);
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
    m_file = &file;
    file.setHandler(&Netfetch::onEvent, this);
    if (m_options.timeoutMs > 0) {
        file.setTimeouts(m_options.timeoutMs, m_options.timeoutMs);
    }
    m_start = SteadyClock::now();
    m_lastLine = m_start;
    if (m_options.resume) {
        m_startBytes = std::max(partialSize(m_options.file + ".tmp"), 0LL);
        m_received = m_startBytes;
        file.resumeDownload(m_options.url.c_str(), m_options.file.c_str());
    } else {
        file.download(m_options.url.c_str(), m_options.file.c_str(), true);
    }
    m_tries = TryCounter(m_startBytes);
    auto nextLine = m_start;
    while (!m_done && !m_failed && !m_gaveUp && !g_interrupted) {
        file.onTimer(0.001f);
        auto now = SteadyClock::now();
        if (now >= nextLine) {
            nextLine = now + std::chrono::milliseconds(100);
            show(now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int code = finish(SteadyClock::now(), file);
    m_file = nullptr;
    setLogSink(previous);
    return code;
}

// A try ends when its connection closes early or the server falls silent. The downloader itself
// never gives up; a program that a person waits for does, once the retries it was allowed got
// no further. After a try that got no further it waits before the next, longer each time, so a
// server that fails at once is not asked again hundreds of times a second.
void Netfetch::endTry(TryCounter::End how) {
    m_lastTryClosed = how == TryCounter::End::Closed;
    m_failedTries = m_tries.end(how, m_file->answerBytes());
    if (m_failedTries > m_options.retries) {
        m_gaveUp = true;
        m_file->close();
        return;
    }
    int pauseMs = m_tries.pauseMs(m_options.retryWaitMs);
    std::string again =
        "; asking again from byte " + std::to_string(m_received) + inSeconds(pauseMs);
    say(m_lastTryClosed ? "the connection closed after " + bytesSoFar() + again
                        : "the server fell silent" + again);
    m_file->askAgainIn(pauseMs);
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
    std::string partial = keepOrRemovePartial(file);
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
    if (!m_failed) {
        return gaveUpReason();
    }
    const Failure& failure = file.failure();
    for (const PlainReason& plain : kPlainReasons) {
        if (plain.kind == failure.kind) {
            return plain.text;
        }
    }
    const std::string tmp = m_options.file + ".tmp";
    switch (failure.kind) {
        case Failure::Kind::ConnectFailed:
            return "cannot connect to the server: " + systemError(failure.code);
        case Failure::Kind::HttpStatus:
            return "the server answered with HTTP status " + std::to_string(failure.code);
        case Failure::Kind::HeadTooLong:
            return "the server's answer has a head longer than " +
                   std::to_string(HttpResponseReader::kBufferSize) + " bytes";
        case Failure::Kind::UnknownCoding:
            return "the server sends the file in the transfer coding \"" +
                   std::string(failure.detail) + "\", which netfetch cannot read";
        case Failure::Kind::FileCreate:
            return "cannot create " + tmp + ": " + systemError(failure.code);
        case Failure::Kind::TmpIsLink:
            return tmp +
                   " is a symbolic link; netfetch writes only into a file of its own, so it wrote "
                   "nothing";
        case Failure::Kind::TmpNotRegular:
            return tmp + " is not a regular file; netfetch wrote nothing";
        case Failure::Kind::TmpNotOwned:
            return tmp + " belongs to another user; netfetch wrote nothing";
        case Failure::Kind::TmpHasLinks:
            return tmp + " has other names (hard links); netfetch wrote nothing";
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
    if (m_tries.noAnswer()) {
        return noAnswerReason(tries) + "; giving up";
    }
    if (m_lastTryClosed) {
        return "the connection closed after " + bytesSoFar() + ", and " + tries +
               " got no further; giving up";
    }
    return "the server fell silent after " + std::to_string(m_tries.lastAnswerBytes()) +
           " bytes of its answer, and " + tries + " got no further; giving up";
}

// Not a byte came on any of the tries that failed.
std::string Netfetch::noAnswerReason(const std::string& tries) const {
    if (m_tries.silentTries() == 0) {
        return "the server closed the connection without answering on " + tries;
    }
    if (m_tries.silentTries() < m_failedTries) {
        return "the server did not answer on " + tries;
    }
    char each[32] = "";
    if (m_options.timeoutMs > 0) {
        std::snprintf(each, sizeof each, ", %g s each", m_options.timeoutMs / 1000.0);
    }
    return "the server sent no data on " + tries + each;
}

// "500 of 1000 bytes", or "500 bytes" while the file's length is not known.
std::string Netfetch::bytesSoFar() const {
    std::string total = m_total > 0 ? " of " + std::to_string(m_total) : "";
    return std::to_string(m_received) + total + " bytes";
}

// An empty FILE.tmp holds nothing to resume from and goes; one with bytes stays for --resume.
// Whatever stood at the name when the downloader refused it stays as it was. Returns what to
// tell about it.
std::string Netfetch::keepOrRemovePartial(const HttpFile& file) const {
    const std::string tmp = m_options.file + ".tmp";
    long long size = partialSize(tmp);
    if (size < 0 || (m_failed && refusedTmp(file.failure().kind))) {
        return "";
    }
    if (size == 0) {
        std::remove(tmp.c_str());
        return "";
    }
    return "; " + tmp + " keeps " + std::to_string(size) + " bytes, --resume goes on from them";
}

}  // namespace net
