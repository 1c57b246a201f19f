/*
 * Runs DES in ECB mode over known key, plaintext and ciphertext triples in both directions, and
 * checks how a length that is not a multiple of eight bytes is treated. The data is written as hex
 * text and turned into bytes for the calls, and results are turned back into hex so that a
 * mismatch prints readably.
 */
#include "net/DesEcb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace net;

namespace {

// Takes two digits at a time, so "4E6F" becomes the bytes 4E and 6F. A single digit left at the
// end is dropped, and std::stoi throws on a pair that starts with no hex digit.
std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes capitals, so the expected texts have to be in capitals as well: they are compared as
// strings.
std::string toHex(const std::vector<unsigned char>& bytes) {
    std::string hex;
    char digits[3];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    return hex;
}

// All three are hex text. The key is 16 digits for eight bytes; plain and cipher have equal
// lengths, in multiples of 16 digits.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published single-DES vectors (FIPS 81 examples, the NBS validation set and the
// textbook key schedule example); the last row flips every parity bit of the
// first row's key, which must not change the result.
const KnownAnswer kKnownAnswers[] = {
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0123456789ABCDEF",
     "4E6F772069732074"
     "68652074696D6520"
     "666F7220616C6C20",
     "3FA40E8A984D4815"
     "6A271787AB8883F9"
     "893D51EC4B563B53"},
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0022446688AACCEE", "4E6F772069732074", "3FA40E8A984D4815"},
};

}  // namespace

TEST(DesEcbTest, KnownAnswersBothWays) {
    for (const KnownAnswer& row : kKnownAnswers) {
        std::vector<unsigned char> key = fromHex(row.key);
        std::vector<unsigned char> plain = fromHex(row.plain);
        std::vector<unsigned char> out(plain.size());
        // The length is in bytes, 24 for the row of three blocks. Its first cipher block equals
        // that of the one-block row, since ECB treats each block on its own.
        DesEcb::encrypt(key.data(), plain.data(), out.data(), static_cast<int>(plain.size()));
        EXPECT_EQ(toHex(out), row.cipher) << "key " << row.key << " plain " << row.plain;
        // Decrypts in place, with the same buffer as input and output, so an implementation must
        // read a whole block before it writes one.
        DesEcb::decrypt(key.data(), out.data(), out.data(), static_cast<int>(out.size()));
        EXPECT_EQ(toHex(out), row.plain) << "key " << row.key << " cipher " << row.cipher;
    }
}

TEST(DesEcbTest, LeavesAPartialBlockAlone) {
    std::vector<unsigned char> key = fromHex("0123456789ABCDEF");
    std::vector<unsigned char> plain = fromHex(
        "4E6F772069732074"
        "AABBCC");
    // The fill byte differs from the three trailing plain bytes, so the check tells an untouched
    // tail from one that was copied.
    std::vector<unsigned char> out(plain.size(), 0x55);
    DesEcb::encrypt(key.data(), plain.data(), out.data(), static_cast<int>(plain.size()));
    // Of 11 bytes the first eight form a block and are encrypted; the other three output bytes
    // keep their fill.
    EXPECT_EQ(toHex(out),
              "3FA40E8A984D4815"
              "555555");
}
