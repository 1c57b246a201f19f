#pragma once

#include <sys/time.h>

#include <cstdio>
#include <memory>

#include "net/HttpClient.h"

namespace net {

class Clock;
class TickSource;

/// Events of a download, each with the parameter its callback receives.
enum HTTP_FILE_EVENT {
    HTTP_FILE_NONE = 0,      // never raised in practice; null
    HTTP_FILE_SIZE = 1,      // the size of the complete file is known; int in the pointer
    HTTP_FILE_PROGRESS = 2,  // pieces reached the file; the bytes it holds, int in the pointer
    HTTP_FILE_DONE = 3,      // the file is complete under its target name; null
    HTTP_FILE_FAILED = 4,    // the current request failed (it is repeated later); null
    HTTP_FILE_CLOSED = 5,    // the connection closed before the file was complete (repeated
                             // later, or by askAgain); the bytes the file holds, int in the pointer
    HTTP_FILE_SILENT = 6,    // nothing came for the time-out: the request is repeated as the
                             // callback returns, unless it asked again or closed itself; null
};

/// Receives the events of a download: the user data given with it, the event, its parameter.
typedef void (*HttpFileCallback)(void* userData, HTTP_FILE_EVENT event, void* param);

/// Downloads one URL into one file. The bytes go to the target name with ".tmp"
/// appended, renamed to the target only once complete, so a partial download
/// never takes the target's place; that name must be free or a regular file of
/// this user's, never a link. A watchdog repeats the request after 60 s without
/// a first piece or 10 s without a further byte (setTimeouts changes both),
/// without end; with resume on, the repeat asks only for the missing bytes, and
/// takes only the rest of the same file (a 416 that gives the file's length as
/// the bytes it holds makes it whole). A connection that closes early is told
/// to the owner, who may ask again at once or after a pause. PROGRESS counts
/// only bytes that are in the file. Runs on the thread of its tick source.
///
///     HttpFile file(&ticks);
///     file.setHandler(onFileEvent, this);
///     file.download("http://host/a.zip", "/data/a.zip", true);
class HttpFile {
public:
    static constexpr int kFirstPieceTimeoutMs = 60000;
    static constexpr int kNextPieceTimeoutMs = 10000;
    /// Longest URL and file name, terminator included.
    static constexpr int kMaxPath = 256;
    /// Time one tick may spend reading what has arrived.
    static constexpr int kTickBudgetMs = 4;
    /// Bytes gathered before they are written to the file; what a tick gathered is written at
    /// its end in any case.
    static constexpr int kWriteBufferSize = 256 * 1024;

    /// `ticks` (not owned, outlives the downloader) calls onTimer() every 0.1 s; with null
    /// the owner calls it. `clock` (not owned, null: the system's) times the watchdog.
    explicit HttpFile(TickSource* ticks = nullptr, const Clock* clock = nullptr);
    /// Stops the ticks and closes the download; a partial ".tmp" file stays on disk.
    ~HttpFile();
    HttpFile(const HttpFile&) = delete;
    HttpFile& operator=(const HttpFile&) = delete;

    /// Sets the receiver of the events (null: none) and its user data.
    void setHandler(HttpFileCallback callback, void* userData);
    /// Starts downloading `url` into `fileName` afresh, dropping any download under way;
    /// raises HTTP_FILE_FAILED at once, with nothing written, when either does not fit
    /// kMaxPath or the temporary file cannot be created or is not a regular file of this
    /// user's (Failure::Kind::TmpIsLink, TmpNotRegular, TmpNotOwned, TmpHasLinks).
    void download(const char* url, const char* fileName, bool resume);
    /// Like download with resume on, but first continues the temporary file an earlier
    /// download left behind, asking only for the bytes after it (afresh when there is none).
    void resumeDownload(const char* url, const char* fileName);
    /// Ends the download under way; its temporary file stays on disk.
    void close();
    /// Repeats the request now, as the watchdog does once the silence runs out: with resume on
    /// for the bytes still missing, otherwise from the first byte. Does nothing without a
    /// download.
    void askAgain();
    /// Repeats the request as askAgain does, after `ms` (at once when 0 or less); until then
    /// the connection is closed and the watchdog waits. Does nothing without a download.
    void askAgainIn(int ms);
    /// Reads what has arrived and runs the watchdog; does nothing without a download.
    void onTimer(float dt);
    /// Returns true while a download is under way.
    bool downloading() const { return m_file != nullptr; }
    /// Returns why the last HTTP_FILE_FAILED was raised (kind None before any).
    const Failure& failure() const { return m_failure; }
    /// Sets the silence allowed before the watchdog repeats the request: before the first
    /// piece of a request and after each further one (kFirstPieceTimeoutMs and
    /// kNextPieceTimeoutMs until set). Takes effect from the next piece or request.
    void setTimeouts(int firstPieceMs, int nextPieceMs);
    /// Returns how many requests the download has made: 1 once started, one more each time it
    /// asks again.
    int getRequests() const { return m_requests; }
    /// Returns the bytes of the answer to the request under way that have come, heads included.
    int answerBytes() const { return m_client.answerBytes(); }

private:
    static void onHttpEvent(void* self, HTTPNOTIFY event, void* param);
    void begin(const char* url, const char* fileName, bool resume, bool keepPartial);
    Failure openTmpFile(bool keepPartial);
    void NotifyEvent(HTTP_FILE_EVENT event, void* param);
    void drive();
    void watch();
    void requestFrom(int rangeStart);
    void onLength(int contentLength);
    void onData(const HTTP_PIECE* piece);
    void onClosed();
    void onComplete();
    void onFailed(const Failure& why);
    void onNothingAfter(const Failure& why);
    bool acceptAnswer();
    bool isFileLength(int total) const;
    void refuseRange(Failure why);
    bool reportProgress();
    void restartFile();
    void failWriting(int error);
    void failWith(const Failure& why);

    TickSource* m_ticks;
    const Clock* m_clock;
    HttpClient m_client;
    HttpFileCallback m_callback = nullptr;
    void* m_userData = nullptr;

    std::unique_ptr<char[]> m_writeBuffer;  // the file's write buffer, kWriteBufferSize bytes
    FILE* m_file = nullptr;
    int m_total = 0;
    bool m_totalKnown = false;  // an answer gave the file's length
    int m_received = 0;
    int m_reported = 0;    // bytes of m_received known to be in the file and told as PROGRESS
    int m_rangeStart = 0;  // the first byte asked for by the request under way
    bool m_answerChecked = false;  // the answer to the request under way was found fit for the file
    bool m_askedWhole = false;     // a refused 206 has made the download ask for the whole file
    int m_firstPieceTimeoutMs = kFirstPieceTimeoutMs;
    int m_nextPieceTimeoutMs = kNextPieceTimeoutMs;
    int m_timeoutMs = kFirstPieceTimeoutMs;
    int m_requests = 0;
    Failure m_failure;
    timeval m_lastActivity{};
    int m_pauseMs = 0;  // above 0: the request is repeated this long after m_pauseFrom
    timeval m_pauseFrom{};
    bool m_resume = false;
    char m_url[kMaxPath] = {};
    char m_fileName[kMaxPath] = {};
    char m_tmpName[kMaxPath + 4] = {};
};

}  // namespace net
