#include "net/HttpFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// Why a file of this type and owner may not take the download (kind None when it may).
Failure::Kind whyRefused(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) {
        return Failure::Kind::TmpIsLink;
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure::Kind::TmpNotRegular;
    }
    if (info.st_uid != geteuid()) {
        return Failure::Kind::TmpNotOwned;
    }
    // A hard link planted at the name would have the download land in the file it names.
    return info.st_nlink == 1 ? Failure::Kind::None : Failure::Kind::TmpHasLinks;
}

// Opens the file at `path` for writing, making it when there is none, without following a link
// at that name; sets `info` to what was opened. A link, a pipe or another user's file planted at
// the name is refused, and stays as it was.
Failure openOwnFile(const char* path, struct stat& info, int& fd) {
    // O_NONBLOCK: a pipe at the name must not hang the open; a regular file does not mind it.
    fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        int error = errno;
        // Whatever stands at the name says more than the open's error does.
        Failure::Kind kind = lstat(path, &info) == 0 ? whyRefused(info) : Failure::Kind::None;
        return {kind != Failure::Kind::None ? kind : Failure::Kind::FileCreate, error};
    }
    Failure::Kind kind = fstat(fd, &info) == 0 ? whyRefused(info) : Failure::Kind::FileCreate;
    if (kind != Failure::Kind::None) {
        int error = errno;
        ::close(fd);
        fd = -1;
        return {kind, kind == Failure::Kind::FileCreate ? error : 0};
    }
    return {};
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
    if (std::strlen(url) >= sizeof m_url || std::strlen(fileName) >= sizeof m_fileName) {
        LOG_INFO("HttpFile: URL or file name longer than %d characters", kMaxPath - 1);
        bool urlTooLong = std::strlen(url) >= sizeof m_url;
        failWith({urlTooLong ? Failure::Kind::BadUrl : Failure::Kind::FileCreate,
                  urlTooLong ? 0 : ENAMETOOLONG});
        return;
    }
    std::strcpy(m_url, url);
    std::strcpy(m_fileName, fileName);
    std::snprintf(m_tmpName, sizeof m_tmpName, "%s.tmp", m_fileName);
    Failure opened = openTmpFile(keepPartial);
    if (opened.kind != Failure::Kind::None) {
        LOG_INFO("HttpFile: cannot write %s", m_tmpName);
        failWith(opened);
        return;
    }
    m_resume = resume;
    m_timeoutMs = m_firstPieceTimeoutMs;
    m_requests = 0;
    m_askedWhole = false;
    m_lastActivity = m_clock->now();
    requestFrom(m_received);
}

Failure HttpFile::openTmpFile(bool keepPartial) {
    struct stat info {};
    int fd = -1;
    Failure opened = openOwnFile(m_tmpName, info, fd);
    if (opened.kind != Failure::Kind::None) {
        return opened;
    }
    m_file = fdopen(fd, "w");  // fdopen's "w" does not truncate: the file is as it was opened
    if (!m_file) {
        int error = errno;
        ::close(fd);
        return {Failure::Kind::FileCreate, error};
    }
    // Pieces are at most 8024 bytes, and the C library's own buffer is one disk
    // block; a system call per few KB would eat the tick's budget. Set before any
    // other use of the file; the buffer is ours, since a null one gets the size ignored.
    std::setvbuf(m_file, m_writeBuffer.get(), _IOFBF, kWriteBufferSize);
    // An empty file is not cut to nothing again: some file systems write a file cut to nothing
    // through to the disk when it is closed, which would cost the last tick milliseconds.
    bool keep = info.st_size == 0 ||
                (keepPartial && info.st_size < INT_MAX && std::fseek(m_file, 0, SEEK_END) == 0);
    if (keep) {
        m_received = static_cast<int>(info.st_size);
        m_reported = m_received;
    } else {
        restartFile();
    }
    return {};
}

void HttpFile::close() {
    m_url[0] = '\0';
    m_fileName[0] = '\0';
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_total = 0;
    m_totalKnown = false;
    m_received = 0;
    m_reported = 0;
    m_pauseMs = 0;
    m_client.close();
}

void HttpFile::onTimer(float) {
    if (!m_file) {
        return;
    }
    if (m_pauseMs > 0) {
        if (timeDiff(m_clock->now(), m_pauseFrom) >= m_pauseMs) {
            askAgain();
        }
        return;
    }
    drive();
    watch();
}

void HttpFile::drive() {
    // One receive per tick would cap a download at a socket buffer per 0.1 s, so
    // a tick reads on while there is something to read, within its budget.
    auto start = std::chrono::steady_clock::now();
    auto budget = std::chrono::milliseconds(kTickBudgetMs);
    while (m_file && std::chrono::steady_clock::now() - start < budget && m_client.update(0)) {
        // Every byte is a sign of life, not just a whole piece: a slow server is not a silent one.
        m_lastActivity = m_clock->now();
    }
    if (m_file) {
        reportProgress();
    }
}

// The watchdog: after the silence allowed, the owner hears of it and may ask again in its own
// time; otherwise the request is repeated now.
void HttpFile::watch() {
    if (!m_file || m_pauseMs > 0 || timeDiff(m_clock->now(), m_lastActivity) <= m_timeoutMs) {
        return;
    }
    LOG_INFO("HttpFile::onTimer no data for %d ms, asking again from byte %d", m_timeoutMs,
             m_resume ? m_received : 0);
    int requests = m_requests;
    NotifyEvent(HTTP_FILE_SILENT, nullptr);
    if (m_file && m_pauseMs == 0 && m_requests == requests) {
        askAgain();
    }
}

void HttpFile::askAgain() {
    if (!m_file) {
        return;
    }
    m_pauseMs = 0;
    m_timeoutMs = m_firstPieceTimeoutMs;
    m_lastActivity = m_clock->now();
    if (!m_resume) {
        restartFile();
    }
    requestFrom(m_received);
}

void HttpFile::askAgainIn(int ms) {
    if (!m_file) {
        return;
    }
    if (ms <= 0) {
        askAgain();
        return;
    }
    m_client.close();
    m_pauseMs = ms;
    m_pauseFrom = m_clock->now();
}

void HttpFile::requestFrom(int rangeStart) {
    ++m_requests;
    m_rangeStart = rangeStart;
    m_answerChecked = false;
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
            file->onFailed(file->m_client.failure());
            break;
        case HTTP_NOTIFY_CLOSED:
            file->onClosed();
            break;
        default:
            break;
    }
}

void HttpFile::onLength(int contentLength) {
    if (!acceptAnswer()) {
        return;
    }
    m_total = m_received + contentLength;
    m_totalKnown = contentLength > 0;
    NotifyEvent(HTTP_FILE_SIZE, intParam(m_total));
}

void HttpFile::onData(const HTTP_PIECE* piece) {
    if (!m_file || !acceptAnswer()) {
        return;
    }
    if (piece->len > INT_MAX - m_received) {
        LOG_INFO("HttpFile: %s would grow to 2 GiB or more", m_tmpName);
        m_client.close();
        failWith({Failure::Kind::TooLarge, 0});
        return;
    }
    if (std::fwrite(piece->data, 1, piece->len, m_file) != static_cast<size_t>(piece->len)) {
        failWriting(errno);
        return;
    }
    m_received += piece->len;
    m_timeoutMs = m_nextPieceTimeoutMs;
}

void HttpFile::onFailed(const Failure& why) {
    bool nothingAfter =
        why.kind == Failure::Kind::HttpStatus && why.code == HttpResponseHead::kRangeNotSatisfiable;
    if (nothingAfter) {
        onNothingAfter(why);
    } else if (why.kind == Failure::Kind::WrongRange) {
        refuseRange(why);
    } else {
        failWith(why);
    }
}

// A 416 to a request for the bytes after the file: the server has none. The file is whole when
// the server's length for it is what the file holds (and what an earlier answer gave); any other
// length means the file is not the start of the server's, like a 206 that does not go on with it.
void HttpFile::onNothingAfter(const Failure& why) {
    int total = m_client.rangeTotal();
    bool whole = m_rangeStart > 0 && total == m_received && isFileLength(total);
    if (!whole) {
        refuseRange(why);
        return;
    }
    LOG_INFO("HttpFile: %s holds the whole file of %d bytes already", m_tmpName, total);
    m_total = total;
    m_totalKnown = true;
    NotifyEvent(HTTP_FILE_SIZE, intParam(m_total));
    onComplete();
}

// The watchdog repeats the request once the silence runs out; the owner may ask sooner.
void HttpFile::onClosed() {
    if (m_file && reportProgress()) {
        NotifyEvent(HTTP_FILE_CLOSED, intParam(m_received));
    }
}

// Checked at the first LENGTH or DATA of each answer: a 200 is the whole file, wherever the
// file stood; a 206 must go on with the same file. Returns false when the answer was refused.
bool HttpFile::acceptAnswer() {
    if (m_answerChecked) {
        return true;
    }
    m_answerChecked = true;
    int status = m_client.getStatusCode();
    if (status == 200 && m_received > 0) {
        LOG_INFO("HttpFile: the server sent the whole file again, starting over");
        restartFile();
    } else if (status == 206 && !isFileLength(m_client.rangeTotal())) {
        LOG_INFO("HttpFile: the file's length changed from %d to %d bytes", m_total,
                 m_client.rangeTotal());
        m_client.close();
        refuseRange({Failure::Kind::LengthChanged, 0});
        return false;
    }
    return true;
}

// A length that an earlier answer gave for the file is the only one a later answer may give.
bool HttpFile::isFileLength(int total) const {
    return !m_totalKnown || total == m_total;
}

// A 206 that does not go on with the file, or a 416 that does not find it whole: the whole file
// is asked for once (and the file starts over when it comes), and a second such answer fails the
// download. What the file holds stays until then.
void HttpFile::refuseRange(Failure why) {
    if (m_rangeStart > 0 && !m_askedWhole) {
        LOG_INFO(
            "HttpFile: the server sent another part of the file than the one asked for; "
            "asking for the whole file");
        m_askedWhole = true;
        requestFrom(0);
        return;
    }
    failWith(why);
}

// Tells the bytes received once they are in the file, so that an owner who looks at the file on
// PROGRESS finds them there. Returns false when writing them failed (and was reported).
bool HttpFile::reportProgress() {
    if (m_reported == m_received) {
        return true;
    }
    if (std::fflush(m_file) != 0) {
        failWriting(errno);
        return false;
    }
    m_reported = m_received;
    NotifyEvent(HTTP_FILE_PROGRESS, intParam(m_received));
    return true;
}

void HttpFile::restartFile() {
    m_received = 0;
    m_reported = 0;
    std::fflush(m_file);
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || ftruncate(fileno(m_file), 0) != 0) {
        LOG_INFO("HttpFile: cannot rewind %s", m_tmpName);
    }
}

void HttpFile::onComplete() {
    if (!m_file || !reportProgress()) {
        return;
    }
    bool written = std::fclose(m_file) == 0;
    int error = errno;
    m_file = nullptr;
    // rename() replaces any file at the target name in one step.
    if (!written || std::rename(m_tmpName, m_fileName) != 0) {
        error = written ? errno : error;
        LOG_INFO("HttpFile: cannot finish %s", m_fileName);
        failWith({written ? Failure::Kind::FileRename : Failure::Kind::FileWrite, error});
        return;
    }
    NotifyEvent(HTTP_FILE_DONE, nullptr);
}

void HttpFile::failWriting(int error) {
    LOG_INFO("HttpFile: writing %s failed after %d bytes", m_tmpName, m_reported);
    m_client.close();
    // Only what reached the disk counts: the file is opened again at its size,
    // and whatever the write buffer still held is dropped.
    std::fclose(m_file);
    m_file = nullptr;
    if (openTmpFile(true).kind != Failure::Kind::None) {
        LOG_INFO("HttpFile: cannot open %s again", m_tmpName);
    }
    failWith({Failure::Kind::FileWrite, error});
}

void HttpFile::failWith(const Failure& why) {
    m_failure = why;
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
