#pragma once

namespace net {

/// Why a response head cannot be used.
enum class HeadError {
    None,
    NotHttp,           // the answer does not begin with an HTTP/1.x status line
    TooLong,           // the head does not fit the receive buffer
    BadContentLength,  // Content-Length is not a decimal number, or not a list of them
    DifferentLengths,  // Content-Length gives two different values (in two fields or a list)
    UnknownCoding,     // a Transfer-Encoding other than "chunked" (see transferCoding)
    WrongRange,        // a 206 whose Content-Range is not "bytes START-END/TOTAL" from the byte
                       // asked for up to the last byte of TOTAL
    RangeNotAsked,     // a 206 to a request for the whole resource
    TooLarge,          // the Content-Length or the Content-Range total does not fit into an int
};

/// The parts of a response head that decide how its body is read.
class HttpResponseHead {
public:
    static const int kMaxCoding = 64;
    /// The status of an answer that has no byte from the one asked for on.
    static const int kRangeNotSatisfiable = 416;

    /// Parses a complete head (status line up to and including the empty line; each line ended by
    /// CR LF or by LF alone) of the answer to a request for the bytes from rangeStart on (0: the
    /// whole resource); returns HeadError::None when it can be used.
    HeadError parse(const char* head, int len, int rangeStart);
    /// Returns the status code, 0 when the status line holds none.
    int statusCode() const { return m_statusCode; }
    /// Returns true for the statuses whose body is delivered: 200 and 206.
    bool statusOk() const { return m_statusCode == 200 || m_statusCode == 206; }
    /// Returns true for an informational answer (1xx), which another head follows.
    bool informational() const { return m_statusCode >= 100 && m_statusCode <= 199; }
    /// Returns the body length announced by the head, 0 when none is announced.
    int contentLength() const { return m_contentLength; }
    /// Returns true when the head announced the body length (Content-Length 0 included).
    bool lengthKnown() const { return m_lengthKnown; }
    /// Returns the total of a 206's Content-Range or of a 416's "bytes */TOTAL" (the length of
    /// the whole resource), 0 for any other answer or form.
    int rangeTotal() const { return m_rangeTotal; }
    /// Returns true when the body uses chunked transfer coding.
    bool chunked() const { return m_chunked; }
    /// Returns the Transfer-Encoding as the head gave it (fields joined by ", "; cut at
    /// kMaxCoding - 1 characters), "" when it gave none.
    const char* transferCoding() const { return m_coding; }

private:
    enum class State {
        StatusLine,  // the first line: "HTTP/x.y", a space and three digits
        Fields,      // header lines, up to the empty line
        Done,        // the empty line has been read, or the status is not one whose fields we read
    };

    HeadError readStatusLine(const char* line, const char* end);
    HeadError readField(const char* line, const char* end);
    HeadError readContentLength(const char* value, const char* end);
    HeadError readContentRange(const char* value, const char* end);
    void readUnsatisfiedRange(const char* value, const char* end);
    void addCoding(const char* value, const char* end);
    HeadError checkFraming();

    State m_state = State::StatusLine;
    int m_rangeStart = 0;
    int m_statusCode = 0;
    int m_contentLength = 0;
    bool m_lengthKnown = false;
    bool m_rangeSeen = false;
    int m_rangeTotal = 0;
    bool m_chunked = false;
    char m_coding[kMaxCoding] = {};
};

}  // namespace net
