/*
 * Downloads a URL into a ".tmp" file and renames it to the wanted name once the response is
 * complete. begin() opens the temporary file and sends the request; the timer then steps the
 * client, whose events come back through onHttpEvent() to be written, counted and reported. An
 * open m_file marks a download in progress, and m_received is both the count of bytes in it and
 * the offset for a resumed request. When no data arrives for m_timeoutMs, the timer sends the
 * request again.
 */
#include "net/HttpFile.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>

#include "net/Clock.h"
#include "net/Log.h"
#include "net/TickSource.h"
#include "net/TimeUtil.h"

namespace net {

namespace {

const float kTickInterval = 0.1f;

// The event's pointer argument carries the number itself and must not be dereferenced. Going
// through intptr_t matches the pointer's width; paramInt() reverses it.
void* intParam(int value) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

int paramInt(void* param) {
    return static_cast<int>(reinterpret_cast<intptr_t>(param));
}

}  // namespace

HttpFile::HttpFile(TickSource* ticks, const Clock* clock)
    : m_ticks(ticks),
      m_clock(clock ? clock : Clock::system()),
      m_writeBuffer(new char[kWriteBufferSize]) {
    m_lastActivity = m_clock->now();
    m_client.setHandler(&HttpFile::onHttpEvent, this);
    m_client.setClock(m_clock);
    if (m_ticks) {
        m_ticks->start(this, kTickInterval, [this](float dt) { onTimer(dt); });
    }
}

HttpFile::~HttpFile() {
    // The timer's callback captures this, so it is stopped before the file and the client are
    // closed.
    if (m_ticks) {
        m_ticks->stop(this);
    }
    close();
}

void HttpFile::setHandler(HttpFileCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

// Starts with an empty temporary file in either case; resume only decides whether a repeated
// request continues from the bytes received or starts over. resumeDownload() also keeps what an
// earlier run left in the temporary file.
void HttpFile::download(const char* url, const char* fileName, bool resume) {
    LOG_INFO("HttpFile::download szURL = %s, szFileName = %s", url, fileName);
    begin(url, fileName, resume, false);
}

void HttpFile::resumeDownload(const char* url, const char* fileName) {
    LOG_INFO("HttpFile::resumeDownload szURL = %s, szFileName = %s", url, fileName);
    begin(url, fileName, true, true);
}

void HttpFile::begin(const char* url, const char* fileName, bool resume, bool keepPartial) {
    close();
    // Both lengths are checked before the copies below. close() has already run, so a refusal
    // leaves no download in progress.
    if (std::strlen(url) >= sizeof m_url || std::strlen(fileName) >= sizeof m_fileName) {
        LOG_INFO("HttpFile: URL or file name longer than %d characters", kMaxPath - 1);
        bool urlTooLong = std::strlen(url) >= sizeof m_url;
        failWith(urlTooLong ? Failure::Kind::BadUrl : Failure::Kind::FileCreate,
                 urlTooLong ? 0 : ENAMETOOLONG);
        return;
    }
    std::strcpy(m_url, url);
    std::strcpy(m_fileName, fileName);
    std::snprintf(m_tmpName, sizeof m_tmpName, "%s.tmp", m_fileName);
    if (!openTmpFile(keepPartial)) {
        // errno is saved before logging, which may change it.
        int error = errno;
        LOG_INFO("HttpFile: cannot create %s", m_tmpName);
        failWith(Failure::Kind::FileCreate, error);
        return;
    }
    m_resume = resume;
    m_timeoutMs = m_firstPieceTimeoutMs;
    m_requests = 0;
    m_lastActivity = m_clock->now();
    // This comes last because the client can raise an error from inside get(), and the owner's
    // callback must find the download fully set up.
    requestFrom(m_received);
}

bool HttpFile::openTmpFile(bool keepPartial) {
    // "r+b" opens an existing file without emptying it and fails when there is none, which leads
    // to the fresh file below.
    m_file = keepPartial ? std::fopen(m_tmpName, "r+b") : nullptr;
    if (m_file) {
        bufferWrites();
        // Seeking to the end gives the size and also leaves the position where new pieces belong.
        // With 5000 bytes on disk, m_received becomes 5000 and the next request starts there. A
        // size that does not fit the int counters starts the file over.
        long size = std::fseek(m_file, 0, SEEK_END) == 0 ? std::ftell(m_file) : -1;
        if (size < 0 || size >= INT_MAX) {
            restartFile();
        } else {
            m_received = static_cast<int>(size);
        }
        return true;
    }
    std::remove(m_tmpName);
    m_received = 0;
    m_file = std::fopen(m_tmpName, "wb");
    if (m_file) {
        bufferWrites();
    }
    return m_file != nullptr;
}

void HttpFile::bufferWrites() {
    // Pieces are at most 8024 bytes, and the C library's own buffer is one disk
    // block; a system call per few KB would eat the tick's budget. Set before any
    // other use of the file; the buffer is ours, since a null one gets the size ignored.
    std::setvbuf(m_file, m_writeBuffer.get(), _IOFBF, kWriteBufferSize);
}

// The temporary file stays on disk, where resumeDownload() can pick it up. No event is raised.
void HttpFile::close() {
    m_url[0] = '\0';
    m_fileName[0] = '\0';
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_total = 0;
    m_received = 0;
    m_client.close();
}

void HttpFile::onTimer(float) {
    if (!m_file) {
        return;
    }
    drive();
    // m_file is tested again because callbacks run inside drive() may have finished or closed the
    // download.
    if (m_file && timeDiff(m_clock->now(), m_lastActivity) > m_timeoutMs) {
        LOG_INFO("HttpFile::onTimer no data for %d ms, asking again from byte %d", m_timeoutMs,
                 m_resume ? m_received : 0);
        askAgain();
    }
}

void HttpFile::drive() {
    // One receive per tick would cap a download at a socket buffer per 0.1 s, so
    // a tick reads on while there is something to read, within its budget.
    auto start = std::chrono::steady_clock::now();
    auto budget = std::chrono::milliseconds(kTickBudgetMs);
    // At least one step runs per call. The loop ends when a step brings no bytes, the file is gone
    // or the budget is spent; the budget is checked between steps, so a slow step can exceed it.
    while (m_client.update(0) && m_file && std::chrono::steady_clock::now() - start < budget) {
    }
}

void HttpFile::askAgain() {
    if (!m_file) {
        return;
    }
    // The new request gets the full first-piece wait again; without the fresh time stamp the next
    // tick would find the old silence and ask once more.
    m_timeoutMs = m_firstPieceTimeoutMs;
    m_lastActivity = m_clock->now();
    if (!m_resume) {
        restartFile();
    }
    requestFrom(m_received);
}

void HttpFile::requestFrom(int rangeStart) {
    ++m_requests;
    // Stored before get(), whose events may come at once, so that checkIgnoredRange() compares
    // against the current request.
    m_rangeStart = rangeStart;
    m_client.get(m_url, rangeStart);
}

void HttpFile::onHttpEvent(void* self, HTTPNOTIFY event, void* param) {
    HttpFile* file = static_cast<HttpFile*>(self);
    switch (event) {
        case HTTP_NOTIFY_NONE:
            file->NotifyEvent(HTTP_FILE_NONE, nullptr);
            break;
        case HTTP_NOTIFY_LENGTH:
            file->onLength(paramInt(param));
            break;
        case HTTP_NOTIFY_DATA:
            file->onData(static_cast<const HTTP_PIECE*>(param));
            break;
        case HTTP_NOTIFY_COMPLETE:
            file->onComplete();
            break;
        case HTTP_NOTIFY_ERROR:
            // An error from the client leaves m_file open, so unless the owner closes the
            // download, the timer asks again after the silence.
            file->failWith(file->m_client.failure().kind, file->m_client.failure().code);
            break;
        case HTTP_NOTIFY_CLOSED:
            // The watchdog repeats the request once the silence runs out; the owner may ask at
            // once.
            file->NotifyEvent(HTTP_FILE_CLOSED, intParam(file->m_received));
            break;
        default:
            break;
    }
}

void HttpFile::onLength(int contentLength) {
    // Must precede the sum. The length covers only this response: 5000 bytes held plus 3000 to
    // come make 8000, but after a whole-file answer the bytes held must count as 0.
    checkIgnoredRange();
    m_total = m_received + contentLength;
    NotifyEvent(HTTP_FILE_SIZE, intParam(m_total));
}

void HttpFile::onData(const HTTP_PIECE* piece) {
    if (!m_file) {
        return;
    }
    checkIgnoredRange();
    // Written as a subtraction so the test itself cannot overflow. With 2147483000 bytes received
    // there is room for 647 more, and a piece of 648 is refused.
    if (piece->len > INT_MAX - m_received) {
        LOG_INFO("HttpFile: %s would grow to 2 GiB or more", m_tmpName);
        m_client.close();
        failWith(Failure::Kind::TooLarge, 0);
        return;
    }
    if (std::fwrite(piece->data, 1, piece->len, m_file) != static_cast<size_t>(piece->len)) {
        int error = errno;
        LOG_INFO("HttpFile: writing %s failed after %d bytes", m_tmpName, m_received);
        failWriting(error);
        return;
    }
    m_received += piece->len;
    // Data is flowing, so from here on the wait between pieces applies instead of the wait for the
    // first.
    m_timeoutMs = m_nextPieceTimeoutMs;
    m_lastActivity = m_clock->now();
    NotifyEvent(HTTP_FILE_PROGRESS, intParam(m_received));
}

void HttpFile::checkIgnoredRange() {
    // A server that ignores Range answers 200 with the whole resource, which
    // belongs at the start of the file, not after the bytes already there.
    if (m_rangeStart > 0 && m_client.getStatusCode() == 200) {
        LOG_INFO("HttpFile: the server sent the whole file again, starting over");
        // Clearing the offset makes the check succeed once per request; otherwise every later
        // piece would rewind the file and wipe the one before it.
        m_rangeStart = 0;
        restartFile();
    }
}

void HttpFile::restartFile() {
    m_received = 0;
    // ftruncate works on the descriptor beneath the stdio buffer, so buffered bytes are pushed out
    // before the cut.
    std::fflush(m_file);
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || ftruncate(fileno(m_file), 0) != 0) {
        LOG_INFO("HttpFile: cannot rewind %s", m_tmpName);
    }
}

void HttpFile::onComplete() {
    if (!m_file) {
        return;
    }
    // fclose writes out what is still buffered, so a full disk may show only here. The rename is
    // tried only after it succeeds, which keeps an incomplete file from taking the final name.
    bool written = std::fclose(m_file) == 0;
    int error = errno;
    m_file = nullptr;
    // rename() replaces any file at the target name in one step.
    if (!written || std::rename(m_tmpName, m_fileName) != 0) {
        // The error of fclose was saved above; that of rename is still in errno.
        error = written ? errno : error;
        LOG_INFO("HttpFile: cannot finish %s", m_fileName);
        failWith(written ? Failure::Kind::FileRename : Failure::Kind::FileWrite, error);
        return;
    }
    NotifyEvent(HTTP_FILE_DONE, nullptr);
}

void HttpFile::failWriting(int error) {
    m_client.close();
    // Only what reached the disk counts: the file is opened again at its size,
    // and whatever the write buffer still held is dropped.
    std::fclose(m_file);
    m_file = nullptr;
    // Reopening sets m_received back to the size on disk. If 100000 bytes were counted but 65536
    // were stored, a resumed request continues from 65536.
    if (!openTmpFile(true)) {
        LOG_INFO("HttpFile: cannot open %s again", m_tmpName);
    }
    failWith(Failure::Kind::FileWrite, error);
}

void HttpFile::failWith(Failure::Kind kind, int code) {
    m_failure = {kind, code};
    NotifyEvent(HTTP_FILE_FAILED, nullptr);
}

// A wait already running keeps its length; the new values are taken up at the next piece, repeated
// request or download.
void HttpFile::setTimeouts(int firstPieceMs, int nextPieceMs) {
    m_firstPieceTimeoutMs = firstPieceMs;
    m_nextPieceTimeoutMs = nextPieceMs;
}

void HttpFile::NotifyEvent(HTTP_FILE_EVENT event, void* param) {
    if (m_callback) {
        m_callback(m_userData, event, param);
    }
}

}  // namespace net
