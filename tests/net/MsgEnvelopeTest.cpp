/*
 * Seals messages into envelopes, opens them again and checks the layout between the two. An
 * envelope is the 8-byte key in the clear, then an encrypted 8-byte head with number and length,
 * then the payload encrypted in 8-byte blocks. The caller supplies the key and the buffers, and
 * open hands back a payload pointer that is read while those buffers still exist. Refusals must
 * leave the outputs as they were.
 */
#include "net/MsgEnvelope.h"

#include "net/DesEcb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace net;

namespace {

const unsigned char kKey[MsgEnvelope::kKeySize] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

struct Buffers {
    unsigned char build[MsgEnvelope::kMaxSize];
    unsigned char out[MsgEnvelope::kMaxSize];
    unsigned char plain[MsgEnvelope::kMaxSize];
};

// Returns what seal returns: the envelope's size, or -1 for a refused payload.
int sealText(Buffers& b, unsigned short number, const std::string& payload) {
    return MsgEnvelope::seal(kKey, number, reinterpret_cast<const unsigned char*>(payload.data()),
                             static_cast<int>(payload.size()), b.build, b.out);
}

}  // namespace

// The size is 16 bytes for key and head plus the payload rounded up to a multiple of 8: 9 bytes
// give 16 + 16 = 32.
TEST(MsgEnvelopeTest, SizesRoundUpToWholeBlocks) {
    struct Row {
        int payload;
        int size;
    } rows[] = {{0, 16}, {1, 24}, {8, 24}, {9, 32}, {MsgEnvelope::kMaxPayload, 8192}};
    Buffers b;
    for (const Row& row : rows) {
        std::string payload(row.payload, 'x');
        EXPECT_EQ(sealText(b, 1, payload), row.size) << "payload of " << row.payload;
        EXPECT_EQ(MsgEnvelope::sizeFor(row.payload), row.size) << "payload of " << row.payload;
    }
}

TEST(MsgEnvelopeTest, KeyTravelsInTheClearAndPayloadIsPlainDes) {
    // With the FIPS 81 key and text as payload, the blocks after the head are the
    // published ciphertext.
    Buffers b;
    ASSERT_EQ(sealText(b, 7, "Now is the time for all "), 40);
    EXPECT_EQ(std::memcmp(b.out, kKey, 8), 0);
    const unsigned char published[] = {0x3F, 0xA4, 0x0E, 0x8A, 0x98, 0x4D, 0x48, 0x15,
                                       0x6A, 0x27, 0x17, 0x87, 0xAB, 0x88, 0x83, 0xF9,
                                       0x89, 0x3D, 0x51, 0xEC, 0x4B, 0x56, 0x3B, 0x53};
    // The text is 24 bytes, so 40 bytes in total, and its three blocks start at offset 16. They
    // match only if the head block before them has no influence on them, as in ECB mode.
    EXPECT_EQ(std::memcmp(b.out + 16, published, sizeof published), 0);
}

TEST(MsgEnvelopeTest, OpensWhatItSealed) {
    const std::string payloads[] = {"", "a", "12345678", std::string(1000, '\xFF'),
                                    std::string(MsgEnvelope::kMaxPayload, 'z')};
    Buffers b;
    for (const std::string& payload : payloads) {
        int size = sealText(b, 0xBEEF, payload);
        MsgEnvelope::Contents contents;
        ASSERT_TRUE(MsgEnvelope::open(b.out, size, b.plain, &contents))
            << "payload of " << payload.size();
        EXPECT_EQ(contents.number, 0xBEEF);
        // The stated length removes the padding: "a" travels as a full block but comes back as 1
        // byte.
        EXPECT_EQ(contents.length, payload.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(contents.payload), contents.length),
                  payload);
    }
}

TEST(MsgEnvelopeTest, RefusesPayloadsThatDoNotFit) {
    Buffers b;
    // A known fill makes any write by a refused seal visible.
    std::memset(b.out, 0x5A, sizeof b.out);
    const unsigned char byte = 0;
    EXPECT_EQ(MsgEnvelope::seal(kKey, 1, &byte, MsgEnvelope::kMaxPayload + 1, b.build, b.out), -1);
    EXPECT_EQ(MsgEnvelope::seal(kKey, 1, &byte, -1, b.build, b.out), -1);
    EXPECT_EQ(b.out[0], 0x5A) << "nothing may be written for a refused payload";
}

TEST(MsgEnvelopeTest, RefusesBodiesItCannotHold) {
    Buffers b;
    int size = sealText(b, 3, "12345678");  // 24 bytes, 8 of payload
    // The same message whose head states 9 payload bytes while it carries 8.
    unsigned char lying[24];
    // Bytes 0 and 1 hold the number 3, bytes 2 and 3 the length 9, low byte first; the payload
    // starts at byte 8.
    unsigned char plain[16] = {3, 0, 9, 0, 0, 0, 0, 0, '1', '2', '3', '4', '5', '6', '7', '8'};
    std::memcpy(lying, kKey, 8);
    DesEcb::encrypt(kKey, plain, lying + 8, 16);
    struct Row {
        const char* name;
        const unsigned char* body;
        int len;
    } rows[] = {
        {"empty", b.out, 0},
        {"15 bytes", b.out, 15},
        {"over 8192 bytes", b.out, MsgEnvelope::kMaxSize + 1},
        {"cut inside the payload", b.out, size - 8},
        {"length beyond the body", lying, 24},
    };
    for (const Row& row : rows) {
        MsgEnvelope::Contents contents;
        // A marker value: a failed open must not touch contents, even when the head was decrypted
        // before the refusal.
        contents.number = 77;
        EXPECT_FALSE(MsgEnvelope::open(row.body, row.len, b.plain, &contents)) << row.name;
        EXPECT_EQ(contents.number, 77) << row.name;
    }
}

TEST(MsgEnvelopeTest, DrawsADifferentKeyEachTime) {
    unsigned char first[MsgEnvelope::kKeySize];
    unsigned char second[MsgEnvelope::kKeySize];
    ASSERT_TRUE(MsgEnvelope::drawKey(first));
    ASSERT_TRUE(MsgEnvelope::drawKey(second));
    // Compares all 8 bytes, since two draws may well share single bytes.
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
}
