#pragma once

#include <chrono>
#include <string>

#include "net/HttpFile.h"
#include "net/netfetch/ProgressLine.h"
#include "net/netfetch/TryCounter.h"

namespace net {

/// The netfetch program: downloads one URL into one file through HttpFile,
/// with a progress line on standard error.
class Netfetch {
public:
    struct Options {
        std::string url;
        std::string file;
        bool resume = false;    // go on from the FILE.tmp an earlier run left
        bool verbose = false;   // show the library's own log lines
        int retries = 3;        // times in a row to ask again after a try that got no further
        int timeoutMs = 0;      // silence allowed before a repeat; 0: the downloader's own
        int retryWaitMs = 500;  // the pause after the first try that got no further
    };

    /// Reads `netfetch URL FILE [options]`; returns false with the reason in `error`.
    static bool parse(int argc, char** argv, Options* options, std::string* error);
    /// Returns the usage text.
    static const char* usage();

    explicit Netfetch(const Options& options);
    /// Downloads; returns the exit code: 0 saved, 1 failed, 130 interrupted.
    int run();

private:
    static void onEvent(void* self, HTTP_FILE_EVENT event, void* param);
    void endTry(TryCounter::End how);
    void say(const std::string& line);
    void show(std::chrono::steady_clock::time_point now);
    void drawBar();
    int finish(std::chrono::steady_clock::time_point now, HttpFile& file);
    std::string reasonFor(const HttpFile& file) const;
    std::string gaveUpReason() const;
    std::string noAnswerReason(const std::string& tries) const;
    std::string bytesSoFar() const;
    std::string keepOrRemovePartial(const HttpFile& file) const;

    Options m_options;
    HttpFile* m_file = nullptr;  // the download under way in run()
    bool m_terminal;
    int m_width = 80;
    long long m_total = 0;
    long long m_received = 0;
    long long m_startBytes = 0;  // bytes of FILE.tmp that a resumed run starts from
    bool m_done = false;
    bool m_failed = false;
    bool m_gaveUp = false;  // the retries ran out
    bool m_lastTryClosed = false;
    int m_failedTries = 0;  // tries in a row that got no further
    TryCounter m_tries{0};
    ProgressLine m_progress;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastLine;
};

}  // namespace net
