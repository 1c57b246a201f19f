#include "net/HttpResponseHead.h"

#include <strings.h>
#include <climits>
#include <cstdio>
#include <cstring>

#include "net/StringUtil.h"

namespace net {

namespace {

enum class Number { Ok, NotNumber, Overflow };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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
        if (!isDigit(*p)) {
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
        const char* lf = static_cast<const char*>(memchr(line, '\n', end - line));
        const char* next = lf ? lf + 1 : end;
        // HTTP/1.1 lets a recipient take LF alone for a line's end, as curl and browsers do; a CR
        // anywhere else is no line end and stays in the line.
        const char* lineEnd = lf ? lf : end;
        if (lineEnd > line && lineEnd[-1] == '\r') {
            --lineEnd;
        }
        HeadError error = HeadError::None;
        if (m_state == State::StatusLine) {
            error = readStatusLine(line, lineEnd);
        } else if (lineEnd == line) {
            m_state = State::Done;
        } else {
            error = readField(line, lineEnd);
        }
        if (error != HeadError::None) {
            return error;
        }
        line = next;
    }
    return statusOk() ? checkFraming() : HeadError::None;
}

// "HTTP/1.1 200 OK": one digit each side of the version's dot, a space, three digits, and a
// reason after a space or nothing.
HeadError HttpResponseHead::readStatusLine(const char* line, const char* end) {
    long len = end - line;
    bool http = len >= 12 && strncmp(line, "HTTP/", 5) == 0 && isDigit(line[5]) && line[6] == '.' &&
                isDigit(line[7]) && line[8] == ' ' && isDigit(line[9]) && isDigit(line[10]) &&
                isDigit(line[11]) && (len == 12 || line[12] == ' ');
    if (!http) {
        return HeadError::NotHttp;
    }
    m_statusCode = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    m_state = statusOk() || m_statusCode == kRangeNotSatisfiable ? State::Fields : State::Done;
    return HeadError::None;
}

HeadError HttpResponseHead::readField(const char* line, const char* end) {
    if (m_statusCode == kRangeNotSatisfiable) {
        // Of a refusal only the resource's length counts; its other fields frame an error page
        // that nobody reads.
        if (const char* value = fieldValue(line, end, "Content-Range:")) {
            readUnsatisfiedRange(value, end);
        }
        return HeadError::None;
    }
    // A 200 answer carries the whole resource, also to a ranged request whose range was ignored;
    // a 206 carries the part its Content-Range names, whatever Content-Length says (a 206 to a
    // request without a range is refused once the head is read).
    bool partial = m_statusCode == 206 && m_rangeStart > 0;
    if (const char* value = fieldValue(line, end, "Content-Length:")) {
        return partial ? HeadError::None : readContentLength(value, end);
    }
    if (const char* value = fieldValue(line, end, "Content-Range:")) {
        return partial ? readContentRange(value, end) : HeadError::None;
    }
    if (const char* value = fieldValue(line, end, "Transfer-Encoding:")) {
        addCoding(value, end);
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

// "bytes first-last/total": only the rest of the resource from the byte asked for continues
// what the owner holds; any other part would leave a gap or repeat bytes.
HeadError HttpResponseHead::readContentRange(const char* value, const char* end) {
    const char* dash = static_cast<const char*>(memchr(value, '-', end - value));
    const char* slash = static_cast<const char*>(memchr(value, '/', end - value));
    if (!dash || !slash || dash > slash || end - value < 6 ||
        strStrEx(value, 6, "bytes ") != value) {
        return HeadError::WrongRange;
    }
    int first = 0;
    int last = 0;
    int total = 0;
    Number n = readDecimal(slash + 1, end, total);
    if (n == Number::Overflow) {
        return HeadError::TooLarge;
    }
    bool rest = n == Number::Ok && readDecimal(value + 6, dash, first) == Number::Ok &&
                readDecimal(dash + 1, slash, last) == Number::Ok && first == m_rangeStart &&
                last == total - 1 && total > first;
    if (!rest) {
        return HeadError::WrongRange;
    }
    m_rangeSeen = true;
    m_rangeTotal = total;
    m_contentLength = total - first;
    m_lengthKnown = true;
    return HeadError::None;
}

// "bytes */total": the owner may hold the whole resource already when the total is where its
// request started. Any other form leaves the total unknown.
void HttpResponseHead::readUnsatisfiedRange(const char* value, const char* end) {
    const char kForm[] = "bytes */";
    const int formLen = sizeof kForm - 1;
    int total = 0;
    if (end - value > formLen && strStrEx(value, formLen, kForm) == value &&
        readDecimal(value + formLen, end, total) == Number::Ok) {
        m_rangeTotal = total;
    }
}

// Fields of one name make one list, as if joined by commas.
void HttpResponseHead::addCoding(const char* value, const char* end) {
    while (end > value && (end[-1] == ' ' || end[-1] == '\t')) {
        --end;
    }
    size_t held = strlen(m_coding);
    snprintf(m_coding + held, sizeof m_coding - held, "%s%.*s", held > 0 ? ", " : "",
             static_cast<int>(end - value), value);
}

HeadError HttpResponseHead::checkFraming() {
    if (m_coding[0] != '\0') {
        // Coding names are case-insensitive: "Chunked" frames the body just the same. Any other
        // coding (gzip under the chunks, say) would reach the file as it is, so it is refused.
        if (strcasecmp(m_coding, "chunked") != 0) {
            return HeadError::UnknownCoding;
        }
        m_chunked = true;
    }
    if (m_statusCode == 206 && m_rangeStart == 0) {
        return HeadError::RangeNotAsked;
    }
    if (m_statusCode == 206 && !m_rangeSeen) {
        return HeadError::WrongRange;
    }
    if (m_chunked) {
        // The chunks frame the body; a length beside them is void.
        m_contentLength = 0;
        m_lengthKnown = false;
    }
    return HeadError::None;
}

}  // namespace net
