/*
 * Decodes a chunked body with a state machine that keeps its place between calls, so the input may
 * be cut at any byte. decode() feeds framing bytes singly to readSizeByte(), while chunk data is
 * only measured and reported by offset, not copied. endSizeLine() turns the collected digits into
 * the size that bounds the data to follow. A size of 0 ends the body, and an error stops decoding
 * until reset().
 */
#include "net/ChunkDecoder.h"

#include <climits>

namespace net {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // The terminating NUL also gives -1, which is what ends the loop in hexStrToInt().
    return -1;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int hexStrToInt(const char* text) {
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text += 2;
    }
    // The wider type leaves space for one step past INT_MAX: "1A" gives 1 * 16 + 10 = 26, while
    // "80000000" is caught at its eighth digit.
    long long value = 0;
    for (; hexValue(*text) >= 0; ++text) {
        value = value * 16 + hexValue(*text);
        if (value > INT_MAX) {
            return -1;
        }
    }
    return static_cast<int>(value);
}

void ChunkDecoder::reset() {
    m_state = State::Size;
    m_error = ChunkError::None;
    m_digitCount = 0;
    m_chunkSize = 0;
    m_chunkReceived = 0;
}

int ChunkDecoder::decode(const unsigned char* in, int len, int room, ChunkOutput& out) {
    out = ChunkOutput();
    int pos = 0;
    while (pos < len && !finished()) {
        if (m_state != State::Data) {
            readSizeByte(in[pos++]);
            out.last = m_state == State::Done;
            continue;
        }
        int n = len - pos;
        // Takes the least of the input left, the data the chunk still lacks and the room: with 50
        // bytes left, 10 of 26 received and room for 100, n is 16 and the chunk completes.
        if (n > m_chunkSize - m_chunkReceived) {
            n = m_chunkSize - m_chunkReceived;
        }
        if (n > room) {
            n = room;
        }
        // Reached when the caller has no room; the data stays unconsumed and can be offered again.
        if (n <= 0) {
            break;
        }
        out.dataStart = pos;
        out.dataLen = n;
        m_chunkReceived += n;
        pos += n;
        if (m_chunkReceived == m_chunkSize) {
            out.chunkComplete = true;
            m_state = State::DataCr;
        }
        // ChunkOutput describes a single run, so the caller comes back for the rest, starting at
        // the returned offset.
        break;
    }
    return pos;
}

// One byte of the framing around the data: the size line and the CR LF after the data.
void ChunkDecoder::readSizeByte(unsigned char c) {
    switch (m_state) {
        case State::Size:
            readSizeDigit(c);
            return;
        case State::SizeSpace:
            if (c == ';') {
                m_state = State::Extension;
            } else if (c == '\r') {
                m_state = State::SizeLf;
            } else if (!isBlank(c)) {
                fail(ChunkError::BadSize);
            }
            return;
        case State::Extension:
            if (c == '\r') {
                m_state = State::SizeLf;
            }
            return;
        case State::SizeLf:
            if (c == '\n') {
                endSizeLine();
            } else {
                fail(ChunkError::BadLineEnd);
            }
            return;
        case State::DataCr:
            if (c == '\r') {
                m_state = State::DataLf;
            } else {
                fail(ChunkError::BadLineEnd);
            }
            return;
        case State::DataLf:
            if (c == '\n') {
                m_state = State::Size;
                // Without this the next chunk's digits would be appended to the old ones.
                m_digitCount = 0;
            } else {
                fail(ChunkError::BadLineEnd);
            }
            return;
        default:
            return;
    }
}

void ChunkDecoder::readSizeDigit(unsigned char c) {
    if (hexValue(c) >= 0) {
        // Leading zeros count too, so a seventeenth digit fails even for a small value; the limit
        // keeps the terminator inside m_digits.
        if (m_digitCount == kMaxDigits) {
            fail(ChunkError::SizeTooLong);
            return;
        }
        m_digits[m_digitCount++] = static_cast<char>(c);
        m_digits[m_digitCount] = '\0';
    } else if (m_digitCount == 0) {
        fail(ChunkError::BadSize);
    } else if (isBlank(c)) {
        m_state = State::SizeSpace;
    } else if (c == ';') {
        m_state = State::Extension;
    } else if (c == '\r') {
        m_state = State::SizeLf;
    } else {
        fail(ChunkError::BadSize);
    }
}

void ChunkDecoder::endSizeLine() {
    int size = hexStrToInt(m_digits);
    if (size < 0) {
        fail(ChunkError::SizeOverflow);
        return;
    }
    m_chunkSize = size;
    m_chunkReceived = 0;
    m_state = size == 0 ? State::Done : State::Data;
}

void ChunkDecoder::fail(ChunkError error) {
    m_state = State::Failed;
    m_error = error;
}

}  // namespace net
