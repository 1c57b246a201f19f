/*
 * Checks a byte scrambler that works in place with a one-byte key. One test takes all 256 byte
 * values through encryption and back, one compares single bytes with results worked out by hand,
 * and one watches the bytes around the given range.
 */
#include "net/Scramble.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrambleTest, DecryptUndoesEncryptForEveryByteAndKey) {
    const unsigned char keys[] = {0x00, 0x01, 0x5A, 0x7F, 0x80, 0xA5, 0xFF};
    for (unsigned char key : keys) {
        unsigned char buf[256];
        for (int i = 0; i < 256; ++i) {
            buf[i] = static_cast<unsigned char>(i);
        }
        net::encrypt(buf, 256, key);
        int unchanged = 0;
        for (int i = 0; i < 256; ++i) {
            unchanged += buf[i] == i;
        }
        // Keys 0x00 and 0x80 leave every byte as it is: the formula makes it so.
        if (key != 0x00 && key != 0x80) {
            EXPECT_LT(unchanged, 256) << "key " << int(key) << " scrambled nothing";
        }
        net::decrypt(buf, 256, key);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(buf[i], i) << "byte " << i << " with key " << int(key);
        }
    }
}

TEST(ScrambleTest, EncryptFollowsTheFormula) {
    struct Case {
        unsigned char key, in, out;
    };
    // (key + (key ^ b)) mod 256
    const Case cases[] = {{0x01, 0x00, 0x02}, {0x10, 0x01, 0x21}, {0xFF, 0x00, 0xFE},
                          {0x80, 0x80, 0x80}, {0x5A, 0x5A, 0x5A}, {0x00, 0x37, 0x37}};
    for (const Case& c : cases) {
        unsigned char b = c.in;
        net::encrypt(&b, 1, c.key);
        EXPECT_EQ(b, c.out) << "key " << int(c.key) << " byte " << int(c.in);
    }
}

TEST(ScrambleTest, TouchesOnlyLenBytes) {
    unsigned char buf[4] = {1, 2, 3, 4};
    net::encrypt(buf + 1, 2, 0x33);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[3], 4);
    net::decrypt(buf + 1, 2, 0x33);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(buf[2], 3);
    net::encrypt(buf, 0, 0x33);
    EXPECT_EQ(buf[0], 1);
}

}  // namespace
