#pragma once

namespace net {

/// Why a response head cannot be used.
enum class HeadError {
    None,
    BadContentLength,  // Content-Length is not a decimal number, or not a list of them
    DifferentLengths,  // Content-Length gives two different values (in two fields or a list)
    BadContentRange,   // the Content-Range total lies below the range start
    TooLarge,          // the Content-Length or the Content-Range total does not fit into an int
};

/// The parts of a response head that decide how its body is read.
class HttpResponseHead {
public:
    /// Parses a complete head (status line up to and including the empty line) of the answer to a
    /// request for the bytes from rangeStart on; returns HeadError::None when it can be used.
    HeadError parse(const char* head, int len, int rangeStart);
    /// Returns the status code, 0 when the status line holds none.
    int statusCode() const { return m_statusCode; }
    /// Returns true for the statuses whose body is delivered: 200 and 206.
    bool statusOk() const { return m_statusCode == 200 || m_statusCode == 206; }
    /// Returns the body length announced by the head, 0 when none is announced.
    int contentLength() const { return m_contentLength; }
    /// Returns true when the head announced the body length (Content-Length 0 included).
    bool lengthKnown() const { return m_lengthKnown; }
    /// Returns true when the body uses chunked transfer coding.
    bool chunked() const { return m_chunked; }

private:
    enum class State {
        StatusLine,  // the first line, with the status code between its first two spaces
        Fields,      // header lines, up to the empty line
        Done,        // the empty line has been read, or the status is not one we read
    };

    void readStatusLine(const char* line, const char* end);
    HeadError readField(const char* line, const char* end);
    HeadError readContentLength(const char* value, const char* end);
    HeadError readContentRange(const char* value, const char* end);

    State m_state = State::StatusLine;
    int m_rangeStart = 0;
    int m_statusCode = 0;
    int m_contentLength = 0;
    bool m_lengthKnown = false;
    bool m_chunked = false;
};

}  // namespace net
