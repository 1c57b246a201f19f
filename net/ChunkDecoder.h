#pragma once

namespace net {

/// Reads a run of hexadecimal digits, after an optional 0x or 0X; returns the value, 0 for no
/// digits, or -1 when the value does not fit into an int.
int hexStrToInt(const char* text);

/// Why a chunked body could not be decoded.
enum class ChunkError {
    None,
    BadSize,       // the size line holds no digit or a character that is not hexadecimal
    SizeTooLong,   // more than 16 digits
    SizeOverflow,  // the size does not fit into an int
    BadLineEnd,    // a size line or a chunk's data is not followed by CR LF
};

/// What one call to ChunkDecoder::decode found in its input.
struct ChunkOutput {
    int dataStart = 0;           // offset in the input of the chunk data taken
    int dataLen = 0;             // number of data bytes taken (0: none)
    bool chunkComplete = false;  // the data taken completes the current chunk
    bool last = false;           // the zero-size chunk has been read: the body is complete
};

/// Splits a chunked body into chunk data, whatever the pieces it arrives in.
class ChunkDecoder {
public:
    /// Starts a new body.
    void reset();
    /// Consumes framing bytes and at most one run of data (no more than room bytes); returns the
    /// bytes consumed. The data taken is described by out and stays in the caller's input.
    int decode(const unsigned char* in, int len, int room, ChunkOutput& out);
    /// Returns why decoding stopped, ChunkError::None while it goes on.
    ChunkError error() const { return m_error; }
    /// Returns true once the body has failed or its last chunk has been read.
    bool finished() const { return m_state == State::Failed || m_state == State::Done; }

private:
    enum class State {
        Size,       // hexadecimal digits of the size line
        SizeSpace,  // blanks after the digits, before an extension or the line's end
        Extension,  // a chunk extension after ";", skipped up to the CR
        SizeLf,     // the LF that ends the size line
        Data,       // the chunk's data bytes
        DataCr,     // the CR after the chunk's data
        DataLf,     // the LF after the chunk's data
        Done,       // the zero-size chunk was read
        Failed,     // the body is malformed; nothing more is read
    };
    static const int kMaxDigits = 16;

    void readSizeByte(unsigned char c);
    void readSizeDigit(unsigned char c);
    void endSizeLine();
    void fail(ChunkError error);

    State m_state = State::Size;
    ChunkError m_error = ChunkError::None;
    char m_digits[kMaxDigits + 1] = {};
    int m_digitCount = 0;
    int m_chunkSize = 0;
    int m_chunkReceived = 0;
};

}  // namespace net
