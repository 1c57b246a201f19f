#pragma once

namespace net {

/// Reads and writes little-endian integers, strings and raw bytes in a buffer
/// that the caller owns. It checks no bounds: the caller provides the room.
class MemoryStream {
public:
    /// Starts reading or writing at the beginning of `buffer` (not owned).
    explicit MemoryStream(char* buffer);

    /// Returns the number of bytes read or written so far.
    int getSize() const;

    /// Returns the 16-bit value at the position and moves past it.
    unsigned short readWord();
    /// Returns the 32-bit value at the position and moves past it.
    unsigned int readDword();
    /// Returns the NUL-terminated string at the position (inside the buffer) and moves past
    /// its terminator.
    char* readString();
    /// Copies `len` bytes from the position into `out` (caller's room) and moves past them.
    void readBuffer(unsigned char* out, int len);

    /// Writes one byte.
    void writeByte(unsigned char value);
    /// Writes a 16-bit value, low byte first.
    void writeWord(unsigned short value);
    /// Writes a 32-bit value, low byte first.
    void writeDword(unsigned int value);
    /// Writes the string and its terminator.
    void writeString(const char* text);
    /// Writes `len` bytes from `data`.
    void writeBuffer(const unsigned char* data, int len);

private:
    unsigned char* m_start;
    unsigned char* m_position;
};

}  // namespace net
