#include "net/HttpResponseHead.h"

#include <strings.h>
#include <climits>
#include <cstring>

#include "net/StringUtil.h"

namespace net {

namespace {

enum class Number { Ok, NotNumber, Overflow };

// Reads a decimal number that fills [p, end) apart from blanks around it.
Number readDecimal(const char* p, const char* end, int& value) {
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) {
        --end;
    }
    if (p == end) {
        return Number::NotNumber;
    }
    long long v = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') {
            return Number::NotNumber;
        }
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) {
            return Number::Overflow;
        }
    }
    value = static_cast<int>(v);
    return Number::Ok;
}

// Returns the start of the value when the line begins with the field name and its colon
// (without regard to case), otherwise null.
const char* fieldValue(const char* line, const char* end, const char* name) {
    int nameLen = static_cast<int>(strlen(name));
    if (end - line < nameLen || strStrEx(line, nameLen, name) != line) {
        return nullptr;
    }
    const char* value = line + nameLen;
    while (value < end && (*value == ' ' || *value == '\t')) {
        ++value;
    }
    return value;
}

}  // namespace

HeadError HttpResponseHead::parse(const char* head, int len, int rangeStart) {
    *this = HttpResponseHead();
    m_rangeStart = rangeStart;
    const char* end = head + len;
    const char* line = head;
    while (m_state != State::Done && line < end) {
        const char* cr = static_cast<const char*>(memchr(line, '\r', end - line));
        const char* lineEnd = cr ? cr : end;
        if (m_state == State::StatusLine) {
            readStatusLine(line, lineEnd);
        } else if (lineEnd == line) {
            m_state = State::Done;
        } else {
            HeadError error = readField(line, lineEnd);
            if (error != HeadError::None) {
                return error;
            }
        }
        line = (cr && end - cr >= 2) ? cr + 2 : end;
    }
    if (m_chunked) {
        // The chunks frame the body; a Content-Length beside them is void.
        m_contentLength = 0;
        m_lengthKnown = false;
    }
    return HeadError::None;
}

void HttpResponseHead::readStatusLine(const char* line, const char* end) {
    const char* space = static_cast<const char*>(memchr(line, ' ', end - line));
    if (space) {
        const char* codeEnd = static_cast<const char*>(memchr(space + 1, ' ', end - space - 1));
        int code = 0;
        if (readDecimal(space + 1, codeEnd ? codeEnd : end, code) == Number::Ok) {
            m_statusCode = code;
        }
    }
    m_state = statusOk() ? State::Fields : State::Done;
}

HeadError HttpResponseHead::readField(const char* line, const char* end) {
    // A 200 answer carries the whole resource, also to a ranged request whose range was ignored.
    bool wholeBody = m_rangeStart == 0 || m_statusCode == 200;
    if (const char* value = fieldValue(line, end, "Content-Length:")) {
        return wholeBody ? readContentLength(value, end) : HeadError::None;
    }
    if (const char* value = fieldValue(line, end, "Content-Range:")) {
        return wholeBody ? HeadError::None : readContentRange(value, end);
    }
    if (const char* value = fieldValue(line, end, "Transfer-Encoding:")) {
        // Coding names are case-insensitive: "Chunked" frames the body just the same.
        m_chunked = end - value == 7 && strncasecmp(value, "chunked", 7) == 0;
    }
    return HeadError::None;
}

// A repeated field or a list gives the one length more than once; values that differ leave the
// body's end unknown, and the answer cannot be used.
HeadError HttpResponseHead::readContentLength(const char* value, const char* end) {
    for (const char* item = value;;) {
        const char* comma = static_cast<const char*>(memchr(item, ',', end - item));
        int length = 0;
        Number n = readDecimal(item, comma ? comma : end, length);
        if (n != Number::Ok) {
            return n == Number::Overflow ? HeadError::TooLarge : HeadError::BadContentLength;
        }
        if (m_lengthKnown && length != m_contentLength) {
            return HeadError::DifferentLengths;
        }
        m_contentLength = length;
        m_lengthKnown = true;
        if (!comma) {
            return HeadError::None;
        }
        item = comma + 1;
    }
}

// "bytes first-last/total": the body holds the bytes from the range start to the total.
HeadError HttpResponseHead::readContentRange(const char* value, const char* end) {
    const char* slash = static_cast<const char*>(memchr(value, '/', end - value));
    if (!slash || end - value < 6 || strStrEx(value, 6, "bytes ") != value) {
        return HeadError::None;
    }
    int total = 0;
    Number n = readDecimal(slash + 1, end, total);
    if (n == Number::Overflow) {
        return HeadError::TooLarge;
    }
    if (n == Number::Ok && total < m_rangeStart) {
        return HeadError::BadContentRange;
    }
    if (n == Number::Ok) {
        m_contentLength = total - m_rangeStart;
        m_lengthKnown = true;
    }
    return HeadError::None;
}

}  // namespace net
