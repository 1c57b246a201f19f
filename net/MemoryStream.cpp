/*
 * Moves one cursor through the caller's buffer, so fields must be read in the order they were
 * written; wider integers are built from narrower calls, and getSize() is the cursor's distance
 * from the start.
 */
#include "net/MemoryStream.h"

#include <cstring>

namespace net {

MemoryStream::MemoryStream(char* buffer)
    : m_start(reinterpret_cast<unsigned char*>(buffer)), m_position(m_start) {}

int MemoryStream::getSize() const {
    return static_cast<int>(m_position - m_start);
}

unsigned short MemoryStream::readWord() {
    // Bytes 0x34 0x12 give 0x1234, whatever the machine's byte order or the buffer's alignment.
    unsigned short value = static_cast<unsigned short>(m_position[0] | (m_position[1] << 8));
    m_position += 2;
    return value;
}

unsigned int MemoryStream::readDword() {
    // Two separate statements fix the order: the low word must be read first.
    unsigned int low = readWord();
    unsigned int high = readWord();
    return low | (high << 16);
}

char* MemoryStream::readString() {
    // No copy is made, so the text lasts only as long as the buffer's contents.
    char* text = reinterpret_cast<char*>(m_position);
    m_position += std::strlen(text) + 1;
    return text;
}

void MemoryStream::readBuffer(unsigned char* out, int len) {
    std::memcpy(out, m_position, len);
    m_position += len;
}

void MemoryStream::writeByte(unsigned char value) {
    *m_position++ = value;
}

void MemoryStream::writeWord(unsigned short value) {
    writeByte(static_cast<unsigned char>(value & 0xFF));
    writeByte(static_cast<unsigned char>(value >> 8));
}

void MemoryStream::writeDword(unsigned int value) {
    writeWord(static_cast<unsigned short>(value & 0xFFFF));
    writeWord(static_cast<unsigned short>(value >> 16));
}

void MemoryStream::writeString(const char* text) {
    writeBuffer(reinterpret_cast<const unsigned char*>(text),
                static_cast<int>(std::strlen(text)) + 1);
}

void MemoryStream::writeBuffer(const unsigned char* data, int len) {
    std::memcpy(m_position, data, len);
    m_position += len;
}

}  // namespace net
