/*
 * Writes values into a caller's buffer and reads them back in the same order, checking byte order,
 * odd addresses and the running size.
 */
#include "net/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace net;

TEST(MemoryStreamTest, WritesLittleEndianAtAnyAlignment) {
    char buffer[32] = {};
    MemoryStream out(buffer);
    out.writeByte(0xAB);  // everything after it sits at odd addresses
    out.writeWord(0x1234);
    out.writeDword(0xA1B2C3D4u);
    const unsigned char expected[] = {0xAB, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(out.getSize(), 7);
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);
}

TEST(MemoryStreamTest, ReadsBackWhatWasWritten) {
    char buffer[64] = {};
    MemoryStream out(buffer);
    out.writeWord(0xFFFE);
    out.writeString("key");
    out.writeDword(0x80000001u);
    // The zero inside shows that raw bytes are copied by count, not up to a terminator.
    const unsigned char raw[] = {1, 0, 2};
    out.writeBuffer(raw, 3);
    out.writeString("");

    // A second stream starts again at the buffer's beginning, with its own position.
    MemoryStream in(buffer);
    EXPECT_EQ(in.readWord(), 0xFFFE);
    EXPECT_STREQ(in.readString(), "key");
    EXPECT_EQ(in.readDword(), 0x80000001u);
    unsigned char back[3];
    in.readBuffer(back, 3);
    EXPECT_EQ(std::memcmp(back, raw, 3), 0);
    EXPECT_STREQ(in.readString(), "");
    EXPECT_EQ(in.getSize(), out.getSize());
    // "key" takes 4 bytes and the empty string 1, as terminators are stored.
    EXPECT_EQ(out.getSize(), 2 + 4 + 4 + 3 + 1);
}
