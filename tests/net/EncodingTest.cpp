/*
 * Checks the conversions between GB2312 text, 16-bit Unicode units and UTF-8, mostly by comparing
 * them with the system's iconv over whole ranges of codes. Small helpers convert one character or
 * one string, and the tests loop over them. Hand-written cases then fix what iconv cannot settle:
 * the replacement for codes outside the table, the reading of malformed UTF-8, and the room an
 * output needs. Input texts end in a zero byte or unit, so a zero cannot be converted as a
 * character.
 */
#include "net/Encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "net/Gb2312Table.h"

namespace {

// The system's converter, the reference the tables are checked against.
class Iconv {
public:
    // The object owns the handle and closes it if opening succeeded; tests ask valid() before
    // converting.
    Iconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) {
            iconv_close(m_handle);
        }
    }
    // iconv_open reports failure with the value -1 cast to a handle, not with a null pointer.
    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when any of it does not convert.
    std::optional<std::string> convert(const std::string& input) {
        // A call without buffers resets the converter, so a failed conversion before this one
        // leaves no state behind.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        // Four bytes per input byte and a few spare: a two-byte code gets 16, and if 2 are written
        // outLeft is 14 and the result is cut to 2.
        std::string out(input.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* write = out.data();
        size_t outLeft = out.size();
        if (iconv(m_handle, &in, &inLeft, &write, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0) {
            return std::nullopt;
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_handle;
};

// Low byte first, to match the UCS-2LE name given to iconv: 0x4F60 becomes 60 4F.
std::string ucs2Bytes(unsigned short unit) {
    return std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

// Makes failures readable. Looping with unsigned char matters: a negative char would be widened
// and print as FFFFFFB0 instead of B0.
std::string hex(const std::string& bytes) {
    std::string out;
    char piece[4];
    for (unsigned char b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", b);
        out += piece;
    }
    return out;
}

// Accepts lead bytes up to A9 and from B0 to F7. There is no lower limit here, as the caller
// starts at A1.
bool inPairRows(int first) {
    return first <= 0xA9 || (first >= 0xB0 && first <= 0xF7);
}

std::string gbCode(int first, int second) {
    return std::string{static_cast<char>(first), static_cast<char>(second)};
}

// Expects exactly one unit; the returned count leaves out the closing zero.
unsigned short decodeOne(const std::string& gb) {
    unsigned short out[4] = {};
    EXPECT_EQ(net::gb_2_uc(gb.c_str(), out), 1) << hex(gb);
    return out[0];
}

// The output is zeroed and has room for a two-byte code and its end, so the returned string stops
// after the one or two bytes written.
std::string encodeOne(unsigned short unit) {
    const unsigned short in[2] = {unit, 0};
    char out[4] = {};
    net::uc_2_gb(in, out);
    return out;
}

TEST(EncodingTest, EveryTableCodeSurvivesTheRoundTrip) {
    int codes = 0;
    for (int first = 0xA1; first <= 0xFE; ++first) {
        // Rows outside the table skip the inner loop. That leaves 9 + 72 = 81 rows of 94 codes,
        // 7614 in all, to match the table's own count.
        for (int second = 0xA1; second <= 0xFE && inPairRows(first); ++second) {
            std::string code = gbCode(first, second);
            // A cell that decoded to the replacement 0x3000 would come back as A1A1 and fail here,
            // so this also shows that the cells are filled.
            ASSERT_EQ(encodeOne(decodeOne(code)), code) << hex(code);
            ++codes;
        }
    }
    EXPECT_EQ(codes, net::kGbPairCount);
}

std::string gbToUtf8(const std::string& gb) {
    // Two GB bytes give at most three in UTF-8, hence the factor of 3/2; the extra byte is for the
    // closing zero.
    std::vector<char> out(gb.size() * 3 / 2 + 1);
    net::gb_2_utf8(gb.c_str(), out.data());
    return out.data();
}

TEST(EncodingTest, TablesAgreeWithTheSystemsCp936BothWays) {
    Iconv decoder("UCS-2LE", "CP936");
    Iconv encoder("CP936", "UCS-2LE");
    Iconv toUtf8("UTF-8", "CP936");
    ASSERT_TRUE(decoder.valid() && encoder.valid() && toUtf8.valid()) << "iconv has no CP936";
    int agreed = 0;
    for (int first = 0xA1; first <= 0xFE; ++first) {
        for (int second = 0xA1; second <= 0xFE; ++second) {
            std::string code = gbCode(first, second);
            std::optional<std::string> reference = decoder.convert(code);
            // Cells that iconv does not know, or does not turn into a single unit, have no
            // reference to compare with.
            if (!reference || reference->size() != 2) {
                continue;
            }
            unsigned short unit = static_cast<unsigned char>((*reference)[0]) |
                                  static_cast<unsigned char>((*reference)[1]) << 8;
            ASSERT_EQ(decodeOne(code), unit) << hex(code) << " decodes differently";
            // When iconv gives nothing back, "?" stands in, so the comparison fails with a message
            // instead of throwing.
            ASSERT_EQ(encodeOne(unit), encoder.convert(ucs2Bytes(unit)).value_or("?"))
                << hex(code) << " encodes differently";
            ASSERT_EQ(hex(gbToUtf8(code)), hex(toUtf8.convert(code).value_or("?")))
                << hex(code) << " gives different UTF-8";
            ++agreed;
        }
    }
    // Guards against a loop that skipped nearly everything and so proved little.
    EXPECT_GE(agreed, 7445) << "fewer codes than GB2312 has characters were compared";
}

TEST(EncodingTest, EveryUnicodeWithACodeHasTheSystemsCode) {
    // The other direction, over all of UCS-2: where we give a code, iconv gives
    // the same one, or none at all for the private-use cells it lacks.
    Iconv encoder("CP936", "UCS-2LE");
    ASSERT_TRUE(encoder.valid());
    // The counter is an int because an unsigned short would wrap at 0xFFFF and the loop would not
    // end.
    for (int unit = 0x80; unit <= 0xFFFF; ++unit) {
        // Surrogates are halves of a pair, not characters, so they have no code of their own.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        std::string ours = encodeOne(static_cast<unsigned short>(unit));
        // A1A1 is both the code of U+3000 and the answer for a character without a code. For other
        // units it means no code was given, so there is nothing to compare.
        if (ours == "\xA1\xA1" && unit != 0x3000) {
            continue;
        }
        std::optional<std::string> reference = encoder.convert(ucs2Bytes(unit));
        bool privateUse = unit >= 0xE000 && unit <= 0xF8FF;
        if (!reference && privateUse) {
            continue;
        }
        // Outside the private-use range a missing reference counts as a failure: "none" differs
        // from any code we gave.
        ASSERT_EQ(hex(ours), hex(reference.value_or("none"))) << "U+" << std::hex << unit;
    }
}

TEST(EncodingTest, FollowsCodePage936WhereGb2312ProperDiffers) {
    // Code page 936 puts the middle dot U+00B7 in this cell where GB2312 proper is usually mapped
    // to U+30FB. That leaves U+30FB without a code, hence the replacement below.
    EXPECT_EQ(decodeOne("\xA1\xA4"), 0x00B7);
    EXPECT_EQ(decodeOne("\xA1\xAA"), 0x2014);
    EXPECT_EQ(encodeOne(0x30FB), "\xA1\xA1");
}

TEST(EncodingTest, OutsideTheTableGivesTheIdeographicSpace) {
    struct Case {
        const char* name;
        const char* gb;
        std::vector<unsigned short> units;
    };
    // A bad pair is consumed whole and gives one space, not two: 81 40 yields a single 0x3000. A
    // lead byte with nothing after it is dropped without a replacement.
    const Case cases[] = {
        {"second byte below A1", "\xB0\x41", {0x3000}},
        {"second byte A0", "\xB0\xA0", {0x3000}},
        {"lead below A1", "\x81\x40", {0x3000}},
        {"second byte FF", "\xB0\xFF", {0x3000}},
        {"user-defined row", "\xAA\xA1", {0x3000}},
        {"row past F7", "\xF8\xA1", {0x3000}},
        {"lead byte at the end", "a\xB0", {'a'}},
        {"ASCII around a code", "x\xB0\xA1y", {'x', 0x554A, 'y'}},
    };
    for (const Case& c : cases) {
        unsigned short out[8];
        int count = net::gb_2_uc(c.gb, out);
        EXPECT_EQ(std::vector<unsigned short>(out, out + count), c.units) << c.name;
        EXPECT_EQ(out[count], 0) << c.name;
        char utf8[32];
        net::unicode_2_utf8(out, utf8);
        // The direct conversion to UTF-8 has to agree with the way through 16-bit units, bad input
        // included.
        EXPECT_EQ(hex(gbToUtf8(c.gb)), hex(utf8)) << c.name;
    }
    EXPECT_EQ(encodeOne(0x4E02), "\xA1\xA1") << "a GBK-only character";
    EXPECT_EQ(encodeOne(0x20AC), "\xA1\xA1") << "the euro sign";
    // The two sides of the ASCII border: 0x7F passes as one byte, while 0x80 already needs a code
    // and has none.
    EXPECT_EQ(encodeOne(0x0080), "\xA1\xA1");
    EXPECT_EQ(encodeOne(0x007F), "\x7F");
}

TEST(EncodingTest, Utf8AgreesWithTheSystemOverTheWhole16BitRange) {
    Iconv toUtf8("UTF-8", "UCS-2LE");
    ASSERT_TRUE(toUtf8.valid());
    // Starts at 1, as a zero unit would end the text.
    for (int unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        std::string reference =
            toUtf8.convert(ucs2Bytes(static_cast<unsigned short>(unit))).value();
        const unsigned short in[2] = {static_cast<unsigned short>(unit), 0};
        // Room for the longest result, three bytes, and the closing zero.
        char utf8[4];
        ASSERT_EQ(net::unicode_2_utf8(in, utf8), static_cast<int>(reference.size()));
        ASSERT_EQ(hex(utf8), hex(reference)) << "U+" << std::hex << unit;
        unsigned short back[4];
        ASSERT_EQ(net::utf8_2_unicode(reference.c_str(), back), 1) << "U+" << std::hex << unit;
        ASSERT_EQ(back[0], unit);
        // Counts characters, not bytes, so the answer is 1 even for a three-byte sequence.
        ASSERT_EQ(net::utf8_char_len(reference.c_str()), 1);
    }
}

TEST(EncodingTest, MalformedUtf8FollowsTheLeadByteRules) {
    struct Case {
        const char* name;
        const char* utf8;
        std::vector<unsigned short> units;
    };
    // The lead byte alone sets the length: bit 0x20 means three bytes, otherwise two. So 80 41
    // gives 0 << 6 | 01 = 0x01, C3 29 gives 3 << 6 | 29 = 0xE9, and F0 9F 98 gives 1F << 6 | 18 =
    // 0x07D8, after which the lone 80 is dropped as cut off. A decoded zero ends the text, so the
    // z after C0 80 is not read.
    const Case cases[] = {
        {"empty", "", {}},
        {"truncated three-byte sequence", "a\xE4\xBD", {'a'}},
        {"lead byte at the end", "ab\xC3", {'a', 'b'}},
        {"stray continuation takes the next byte", "\x80\x41z", {0x01, 'z'}},
        {"stray continuation with bit 0x20", "\xA0\x81\x81", {0x41}},
        {"four-byte sequence read as three bytes", "\xF0\x9F\x98\x80", {0x07D8}},
        {"continuation bytes are not checked", "\xC3\x29", {0xE9}},
        {"overlong NUL ends the text", "a\xC0\x80z", {'a'}},
    };
    for (const Case& c : cases) {
        unsigned short out[8];
        int count = net::utf8_2_unicode(c.utf8, out);
        EXPECT_EQ(std::vector<unsigned short>(out, out + count), c.units) << c.name;
        // The length function has to follow the same rules as the conversion, because the two
        // counts are compared for malformed text too.
        EXPECT_EQ(net::utf8_char_len(c.utf8), count) << c.name;
    }
}

TEST(EncodingTest, TextConversionsGoThroughUcs2) {
    // "Pop 你好, é!" in both encodings
    const char* utf8 = "Pop \xE4\xBD\xA0\xE5\xA5\xBD, \xC3\xA9!";
    const char* gb = "Pop \xC4\xE3\xBA\xC3, \xA8\xA6!";
    char out[64];
    // The conversions return the destination pointer, which allows the nested use in the last
    // check.
    EXPECT_EQ(net::utf8_2_gb(utf8, out), out);
    EXPECT_STREQ(out, gb);
    EXPECT_EQ(net::gb_2_utf8(gb, out), out);
    EXPECT_STREQ(out, utf8);
    EXPECT_EQ(net::utf8_char_len(utf8), 10);
    // Read as the three-byte unit 0x07D8, which has no GB code, so the four bytes become one
    // replacement.
    EXPECT_STREQ(net::utf8_2_gb("\xF0\x9F\x98\x80", out), "\xA1\xA1");
}

TEST(EncodingTest, ConversionsFitTheRoomTheCallerGives) {
    // Worst cases for each rule, converted into buffers of exactly that room;
    // the address sanitizer build catches a byte written past them.
    std::string gb3(2 * 100, '\0');  // two bytes -> three
    for (size_t i = 0; i < gb3.size(); i += 2) {
        gb3[i] = '\xB0';
        gb3[i + 1] = '\x41';
    }
    // Each bad pair turns into the three bytes of U+3000, so 200 bytes become 300 and the buffer
    // has 301. The length check shows that it is filled to the last byte.
    std::vector<char> utf8(gb3.size() * 3 / 2 + 1);
    net::gb_2_utf8(gb3.c_str(), utf8.data());
    EXPECT_EQ(std::strlen(utf8.data()), utf8.size() - 1);

    std::string twoByteUtf8;
    for (int i = 0; i < 100; ++i) {
        twoByteUtf8 += "\xC2\xA4";  // two bytes -> two bytes
    }
    // Here two bytes stay two, so the output needs just the input's size and a closing zero.
    std::vector<char> gb(twoByteUtf8.size() + 1);
    net::utf8_2_gb(twoByteUtf8.c_str(), gb.data());
    EXPECT_EQ(std::strlen(gb.data()), gb.size() - 1);

    std::string ascii(100, 'q');
    // ASCII is the worst case for units: one per byte, and one more for the end.
    std::vector<unsigned short> units(ascii.size() + 1);
    EXPECT_EQ(net::utf8_2_unicode(ascii.c_str(), units.data()), 100);
    EXPECT_EQ(net::gb_2_uc(ascii.c_str(), units.data()), 100);

    // ASCII goes a word at a time: each length ends a run at a different place in
    // the last word, right before the end of the room.
    for (size_t length = 1; length <= 40; ++length) {
        std::string text = std::string(length, 'w') + "\xC2\xA4";
        std::vector<char> gbOut(text.size() + 1);
        net::utf8_2_gb(text.c_str(), gbOut.data());
        EXPECT_EQ(gbOut.data(), std::string(length, 'w') + "\xA1\xE8") << length;
        // For length 1 the whole-number division gives 1 * 3 / 2 + 1 = 2, exactly the letter and
        // its end.
        std::vector<char> utf8Out(length * 3 / 2 + 1);
        net::gb_2_utf8(std::string(length, 'w').c_str(), utf8Out.data());
        EXPECT_EQ(utf8Out.data(), std::string(length, 'w')) << length;
    }
}

TEST(EncodingTest, BoundedConversionKeepsEveryWholeCharacterThatFits) {
    // ASCII runs longer than a word around characters of two and three bytes, cut
    // at every room from none to more than enough.
    struct Piece {
        std::string gb;
        std::string utf8;
    };
    // Kept as separate characters so that the expected text for any room can be built from whole
    // ones.
    std::vector<Piece> pieces;
    for (const char* word : {"Longer than a word, ", "short ", "and the last one"}) {
        for (char c : std::string(word)) {
            pieces.push_back({std::string(1, c), std::string(1, c)});
        }
        pieces.push_back({"\xC4\xE3", "\xE4\xBD\xA0"});  // 你
        pieces.push_back({"\xA8\xA6", "\xC3\xA9"});      // é
        pieces.push_back({"\xB0\x41", "\xE3\x80\x80"});  // outside the table
    }
    std::string gb;
    for (const Piece& piece : pieces) {
        gb += piece.gb;
    }
    // The GB text has 60 bytes, so the rooms run from 1 to 91, while the full UTF-8 text needs 66
    // and a closing zero.
    for (int room = 1; room <= static_cast<int>(gb.size()) * 3 / 2 + 1; ++room) {
        std::string expected;
        for (const Piece& piece : pieces) {
            // One byte of the room is kept for the closing zero. The loop stops at the first
            // character that does not fit; a shorter one further on must not take its place.
            if (expected.size() + piece.utf8.size() > static_cast<size_t>(room - 1)) {
                break;
            }
            expected += piece.utf8;
        }
        std::vector<char> out(room);
        net::gbToUtf8Within(gb.c_str(), out.data(), room);
        ASSERT_EQ(hex(out.data()), hex(expected)) << "room " << room;
    }
}

TEST(EncodingTest, BoundedConversionStopsBeforeACharacterThatDoesNotFit) {
    struct Case {
        int room;
        const char* expected;
    };
    const char* gb = "a\xC4\xE3\xA8\xA6";  // a 你 é: 1, 3 and 2 bytes in UTF-8
    // After the a, 你 needs 3 bytes and the end one more, so it first appears at room 5. With é the
    // total is 1 + 3 + 2 + 1 = 7, so room 6 gives the same text as 5.
    const Case cases[] = {{1, ""},
                          {2, "a"},
                          {4, "a"},
                          {5, "a\xE4\xBD\xA0"},
                          {6, "a\xE4\xBD\xA0"},
                          {7, "a\xE4\xBD\xA0\xC3\xA9"},
                          {64, "a\xE4\xBD\xA0\xC3\xA9"}};
    for (const Case& c : cases) {
        // Filled with a visible character, so a missing closing zero would show in the comparison.
        std::vector<char> out(c.room, '#');
        net::gbToUtf8Within(gb, out.data(), c.room);
        EXPECT_STREQ(out.data(), c.expected) << "room " << c.room;
    }
}

}  // namespace
