#include "net/HttpResponseReader.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "net/Log.h"
#include "net/StringUtil.h"

namespace net {

namespace {

const char kStatusStart[] = "HTTP/";
const int kStatusStartLen = 5;
const char kPageMark[] = "<onevent type=\"onenterforward\">";
const char kTargetStart[] = "<go href=\"";
const char kTargetEnd[] = "\">";

}  // namespace

void HttpResponseReader::setHandler(HttpNotifyCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

void HttpResponseReader::reset(int rangeStart, bool checkPage) {
    ++m_generation;
    m_state = State::Head;
    m_rangeStart = rangeStart;
    m_checkPage = checkPage;
    m_pageTested = false;
    m_headComplete = false;
    m_lengthSent = false;
    m_head = HttpResponseHead();
    m_headError = HeadError::None;
    m_chunks.reset();
    m_buffered = 0;
    m_delivered = 0;
    m_redirect = nullptr;
    m_redirectLength = 0;
}

ReadOutcome HttpResponseReader::receive(const unsigned char* data, int len) {
    if (m_state == State::Head) {
        return receiveHead(data, len);
    }
    if (m_state == State::Body) {
        return receiveBody(data, len);
    }
    return ReadOutcome::Pending;
}

// Every body byte that came is delivered, also when the body is cut short: an owner that asks
// again goes on from them.
ReadOutcome HttpResponseReader::peerClosed(bool orderly) {
    if (m_state != State::Body) {
        return ReadOutcome::Pending;
    }
    unsigned generation = m_generation;
    ReadOutcome outcome = m_buffered > 0 ? deliver(false) : ReadOutcome::Pending;
    if (generation != m_generation || m_state != State::Body || outcome != ReadOutcome::Pending) {
        return outcome;
    }
    m_state = State::Ignoring;
    bool endsAtClose = !m_head.chunked() && !m_head.lengthKnown();
    return orderly && endsAtClose ? ReadOutcome::Complete : ReadOutcome::Pending;
}

// The head is held in the buffer until its empty line is there; informational answers (1xx)
// before it are read past. What cannot be an HTTP/1.x head is refused as soon as it shows, so a
// stranger's answer does not wait for a close or a time-out to fail.
ReadOutcome HttpResponseReader::receiveHead(const unsigned char* data, int len) {
    int unchecked = m_buffered;  // held bytes from here on are not yet looked at
    for (;;) {
        int copied = len < kBufferSize - m_buffered ? len : kBufferSize - m_buffered;
        memcpy(m_buffer + m_buffered, data, copied);
        m_buffered += copied;
        data += copied;
        len -= copied;
        // The empty line's first LF may be among the last two bytes looked at before.
        int headLen = findHeadEnd(unchecked > 2 ? unchecked - 2 : 0);
        HeadError error = HeadError::None;
        if (!beginsAsStatusLine(headLen > 0 ? headLen : m_buffered)) {
            error = HeadError::NotHttp;
        } else if (headLen == 0 && m_buffered == kBufferSize) {
            error = HeadError::TooLong;
        }
        if (error != HeadError::None) {
            m_headError = error;
            m_state = State::Ignoring;
            return ReadOutcome::Malformed;
        }
        if (headLen == 0) {
            return ReadOutcome::Pending;
        }
        m_headError = m_head.parse(reinterpret_cast<const char*>(m_buffer), headLen, m_rangeStart);
        if (m_headError != HeadError::None || !m_head.informational()) {
            return startBody(headLen, data, len);
        }
        LOG_INFO("read past an informational answer (HTTP status %d)", m_head.statusCode());
        m_buffered -= headLen;
        memmove(m_buffer, m_buffer + headLen, m_buffered);
        unchecked = 0;
    }
}

// Returns the length of the head when the held bytes from `from` on hold its empty line (an LF,
// then LF alone or CR LF), otherwise 0.
int HttpResponseReader::findHeadEnd(int from) const {
    for (int at = from; at < m_buffered; ++at) {
        const void* lf = memchr(m_buffer + at, '\n', m_buffered - at);
        if (!lf) {
            return 0;
        }
        at = static_cast<int>(static_cast<const unsigned char*>(lf) - m_buffer);
        int next = at + 1;
        if (next < m_buffered && m_buffer[next] == '\r') {
            ++next;
        }
        if (next < m_buffered && m_buffer[next] == '\n') {
            return next + 1;
        }
    }
    return 0;
}

// Returns false once the held bytes [0, to) cannot be the start of a status line.
bool HttpResponseReader::beginsAsStatusLine(int to) const {
    int prefix = to < kStatusStartLen ? to : kStatusStartLen;
    return memcmp(m_buffer, kStatusStart, prefix) == 0;
}

// The head of headLen bytes is complete; the held bytes after it and the `len` bytes of `data`
// not yet held are the body's first bytes.
ReadOutcome HttpResponseReader::startBody(int headLen, const unsigned char* data, int len) {
    m_headComplete = true;
    if (m_headError != HeadError::None) {
        m_state = State::Ignoring;
        return m_headError == HeadError::TooLarge ? ReadOutcome::TooLarge : ReadOutcome::Malformed;
    }
    if (!m_head.statusOk()) {
        m_state = State::Ignoring;
        return ReadOutcome::Rejected;
    }
    if (m_head.lengthKnown() && m_head.contentLength() == 0) {
        // An empty body is whole at once: its length, then complete, and nothing more to read.
        m_state = State::Ignoring;
        m_lengthSent = true;
        unsigned generation = m_generation;
        notify(HTTP_NOTIFY_LENGTH, reinterpret_cast<void*>(intptr_t(0)));
        return generation == m_generation ? ReadOutcome::Complete : ReadOutcome::Pending;
    }
    m_state = State::Body;
    int held = m_buffered - headLen;
    m_buffered = 0;
    unsigned generation = m_generation;
    ReadOutcome outcome = receiveBody(m_buffer + headLen, held);
    if (outcome != ReadOutcome::Pending || generation != m_generation) {
        return outcome;
    }
    return receiveBody(data, len);
}

ReadOutcome HttpResponseReader::receiveBody(const unsigned char* data, int len) {
    unsigned generation = m_generation;
    while (len > 0 && m_state == State::Body) {
        bool chunkEnd = false;
        ReadOutcome outcome = ReadOutcome::Pending;
        int used = takeBytes(data, len, chunkEnd, outcome);
        if (outcome != ReadOutcome::Pending) {
            m_state = State::Ignoring;
            return outcome;
        }
        data += used;
        len -= used;
        bool bodyEnd =
            m_head.contentLength() > 0 && m_delivered + m_buffered == m_head.contentLength();
        if (m_buffered == kBufferSize || chunkEnd || bodyEnd) {
            outcome = deliver(chunkEnd);
            if (generation != m_generation) {
                return ReadOutcome::Pending;
            }
            if (outcome != ReadOutcome::Pending) {
                return outcome;
            }
        }
        if (used == 0) {
            break;  // bytes after a complete body are not ours to read
        }
    }
    return ReadOutcome::Pending;
}

// Appends body bytes to the buffer (their source may lie further on in the same buffer); returns
// how many input bytes were used, chunk framing included.
int HttpResponseReader::takeBytes(const unsigned char* data, int len, bool& chunkEnd,
                                  ReadOutcome& outcome) {
    int room = kBufferSize - m_buffered;
    if (m_head.chunked()) {
        ChunkOutput out;
        int used = m_chunks.decode(data, len, room, out);
        if (m_chunks.error() == ChunkError::SizeOverflow) {
            outcome = ReadOutcome::TooLarge;
        } else if (m_chunks.error() != ChunkError::None) {
            outcome = ReadOutcome::Malformed;
        } else if (out.last) {
            outcome = ReadOutcome::Complete;
        }
        memmove(m_buffer + m_buffered, data + out.dataStart, out.dataLen);
        m_buffered += out.dataLen;
        chunkEnd = out.chunkComplete;
        return used;
    }
    int used = len < room ? len : room;
    if (m_head.contentLength() > 0 && used > m_head.contentLength() - m_delivered - m_buffered) {
        used = m_head.contentLength() - m_delivered - m_buffered;
    }
    memmove(m_buffer + m_buffered, data, used);
    m_buffered += used;
    return used;
}

ReadOutcome HttpResponseReader::deliver(bool chunkEnd) {
    unsigned generation = m_generation;
    if (m_checkPage && !m_pageTested) {
        m_pageTested = true;
        if (findInterstitialPage()) {
            m_state = State::Ignoring;  // the page is the gateway's, not the body asked for
            return m_redirectLength > 0 ? ReadOutcome::Redirect : ReadOutcome::Pending;
        }
    }
    if (m_buffered > INT_MAX - m_delivered) {
        m_state = State::Ignoring;  // only a chunked body or one that ends at the close gets here
        return ReadOutcome::TooLarge;
    }
    m_delivered += m_buffered;
    bool firstPiece = m_delivered == m_buffered;
    bool lengthDue = m_head.chunked() ? chunkEnd : firstPiece && m_head.contentLength() > 0;
    if (lengthDue && !m_lengthSent) {
        m_lengthSent = true;
        notify(HTTP_NOTIFY_LENGTH, reinterpret_cast<void*>(intptr_t(m_head.contentLength())));
        if (generation != m_generation) {
            return ReadOutcome::Pending;
        }
    }
    HTTP_PIECE piece = {m_buffer, m_buffered};
    notify(HTTP_NOTIFY_DATA, &piece);
    if (generation != m_generation) {
        return ReadOutcome::Pending;
    }
    m_buffered = 0;
    if (m_head.contentLength() > 0 && m_delivered == m_head.contentLength()) {
        m_state = State::Ignoring;
        return ReadOutcome::Complete;
    }
    return ReadOutcome::Pending;
}

// The gateway's page is told by its forward event; its target is the first <go href="...">.
bool HttpResponseReader::findInterstitialPage() {
    if (!memmem(m_buffer, m_buffered, kPageMark, sizeof(kPageMark) - 1)) {
        return false;
    }
    LOG_INFO("receive a CMCC page\r\n");
    const char* held = reinterpret_cast<const char*>(m_buffer);
    const char* mark = strStrEx(held, m_buffered, kTargetStart);
    if (mark) {
        const char* start = mark + sizeof(kTargetStart) - 1;
        const char* end = strStrEx(start, static_cast<int>(held + m_buffered - start), kTargetEnd);
        if (end) {
            m_redirect = start;
            m_redirectLength = static_cast<int>(end - start);
        }
    }
    return true;
}

void HttpResponseReader::notify(HTTPNOTIFY event, void* param) {
    if (m_callback) {
        m_callback(m_userData, event, param);
    }
}

}  // namespace net
