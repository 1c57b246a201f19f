#include "net/Encoding.h"

#include <cstdint>
#include <cstring>

#include "net/Gb2312Table.h"

// Words of text and packed UTF-8 are moved with memcpy, lowest byte first.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the text conversions assume little-endian");

namespace net {

namespace {

constexpr unsigned char kGbFirst = 0xA1;

// The cell of the two-byte code at p in the tables. A code with a byte outside
// A1-FE reads as A1A1, the ideographic space.
int gbCell(const unsigned char* p) {
    unsigned row = static_cast<unsigned>(p[0] - kGbFirst);
    unsigned column = static_cast<unsigned>(p[1] - kGbFirst);
    return row < kGbGridSide && column < kGbGridSide ? static_cast<int>(row * kGbGridSide + column)
                                                     : 0;
}

// Reads one GB2312 character at p into unit; returns the bytes it took, or 0 at
// the end of the text (the terminator, or a lead byte right before it).
int decodeGb(const unsigned char* p, unsigned short* unit) {
    if (p[0] < 0x80) {
        *unit = p[0];
        return p[0] == 0 ? 0 : 1;
    }
    if (p[1] == 0) {
        return 0;
    }
    *unit = kGbToUnicode[gbCell(p)];
    return 2;
}

// Reads one UTF-8 character at p into unit; returns the bytes it took, or 0 at
// the end of the text (the terminator, a sequence cut short by it, or a
// sequence that decodes to U+0000 and so would end the UCS-2 text).
int decodeUtf8(const unsigned char* p, unsigned short* unit) {
    if ((p[0] & 0x80) == 0) {
        *unit = p[0];
        return p[0] == 0 ? 0 : 1;
    }
    if (p[1] == 0) {
        return 0;
    }
    if ((p[0] & 0x20) == 0) {
        *unit = static_cast<unsigned short>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        return *unit == 0 ? 0 : 2;
    }
    if (p[2] == 0) {
        return 0;
    }
    *unit =
        static_cast<unsigned short>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return *unit == 0 ? 0 : 3;
}

// Writes unit as UTF-8; returns the bytes written.
int encodeUtf8(unsigned short unit, unsigned char* out) {
    if (unit < 0x80) {
        out[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    return 3;
}

// Returns the GB2312 code of unit (first byte high), or A1A1 when it has none: two
// loads from the paged table, the same cost for every character.
unsigned short findGbCode(unsigned short unit) {
    return kUnicodeToGbPages[kUnicodeToGbPageOf[unit >> 8]][unit & 0xFF];
}

// Writes unit as GB2312; returns the bytes written.
int encodeGb(unsigned short unit, unsigned char* out) {
    if (unit <= 0x7F) {
        out[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    unsigned short code = findGbCode(unit);
    out[0] = static_cast<unsigned char>(code >> 8);
    out[1] = static_cast<unsigned char>(code & 0xFF);
    return 2;
}

// Copies the ASCII run at in to write, stopping at end, at the first other byte
// or where the next byte would pass writeEnd; returns the bytes copied. While
// both sides have a word to spare, eight bytes go at once: the word is stored
// whole and only its leading ASCII counts.
size_t copyAscii(const unsigned char* in, const unsigned char* end, unsigned char* write,
                 const unsigned char* writeEnd) {
    constexpr uint64_t kTopBits = 0x8080808080808080u;
    const unsigned char* start = in;
    while (end - in >= 8 && writeEnd - write >= 8) {
        uint64_t word;
        std::memcpy(&word, in, sizeof word);
        std::memcpy(write, &word, sizeof word);
        uint64_t high = word & kTopBits;
        if (high != 0) {
            return static_cast<size_t>(in - start) + __builtin_ctzll(high) / 8;
        }
        in += 8;
        write += 8;
    }
    while (in < end && write < writeEnd && *in < 0x80) {
        *write++ = *in++;
    }
    return static_cast<size_t>(in - start);
}

// Writes a character packed as kGbToUtf8 packs it, if it fits before writeEnd;
// returns the bytes written, or 0 when it does not fit. Where there is room for
// four bytes all four go at once: the spare ones land where the next character
// or the terminator goes.
int putPackedUtf8(uint32_t packed, unsigned char* write, const unsigned char* writeEnd) {
    int length = static_cast<int>(packed >> 24);
    if (writeEnd - write >= 3) {
        std::memcpy(write, &packed, 4);
    } else if (length <= writeEnd - write) {
        std::memcpy(write, &packed, 2);  // a two-byte character in the last two bytes
    } else {
        return 0;
    }
    return length;
}

// Converts the text from in to end, passing its ASCII runs through as they are
// and handing every other character to convertOther(in, write), which converts
// it and moves both past it, or returns false where the conversion ends. Then
// terminates the output.
template <typename ConvertOther>
void convertText(const unsigned char* in, const unsigned char* end, unsigned char* write,
                 const unsigned char* writeEnd, ConvertOther convertOther) {
    for (;;) {
        if (*in < 0x80) {
            size_t copied = copyAscii(in, end, write, writeEnd);
            if (copied == 0) {
                break;
            }
            in += copied;
            write += copied;
        } else if (!convertOther(in, write)) {
            break;
        }
    }
    *write = 0;
}

// Converts the GB2312 text from gb to end to UTF-8 at out, stopping before the
// first character that would pass outEnd.
void gbToUtf8(const unsigned char* gb, const unsigned char* end, unsigned char* out,
              const unsigned char* outEnd) {
    convertText(gb, end, out, outEnd,
                [end, outEnd](const unsigned char*& in, unsigned char*& write) {
                    if (end - in < 2) {
                        return false;  // a lead byte right before the terminator
                    }
                    int written = putPackedUtf8(kGbToUtf8[gbCell(in)], write, outEnd);
                    if (written == 0) {
                        return false;
                    }
                    in += 2;
                    write += written;
                    return true;
                });
}

const unsigned char* bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

unsigned char* bytes(char* text) {
    return reinterpret_cast<unsigned char*>(text);
}

}  // namespace

int gb_2_uc(const char* gb, unsigned short* out) {
    const unsigned char* in = bytes(gb);
    int count = 0;
    for (int step; (step = decodeGb(in, &out[count])) != 0; in += step) {
        ++count;
    }
    out[count] = 0;
    return count;
}

int uc_2_gb(const unsigned short* uc, char* out) {
    unsigned char* write = bytes(out);
    for (; *uc != 0; ++uc) {
        write += encodeGb(*uc, write);
    }
    *write = 0;
    return static_cast<int>(write - bytes(out));
}

int utf8_2_unicode(const char* utf8, unsigned short* out) {
    const unsigned char* in = bytes(utf8);
    int count = 0;
    for (int step; (step = decodeUtf8(in, &out[count])) != 0; in += step) {
        ++count;
    }
    out[count] = 0;
    return count;
}

int unicode_2_utf8(const unsigned short* uc, char* out) {
    unsigned char* write = bytes(out);
    for (; *uc != 0; ++uc) {
        write += encodeUtf8(*uc, write);
    }
    *write = 0;
    return static_cast<int>(write - bytes(out));
}

// The two text-to-text conversions pass each character straight through UCS-2,
// so they need no working buffer and take texts of any length. Both measure the
// text first: knowing where it ends lets ASCII go a word at a time.
char* utf8_2_gb(const char* utf8, char* out) {
    size_t length = std::strlen(utf8);
    // No character takes more bytes in GB2312 than in UTF-8: the text's own
    // length is room enough.
    convertText(bytes(utf8), bytes(utf8) + length, bytes(out), bytes(out) + length,
                [](const unsigned char*& in, unsigned char*& write) {
                    unsigned short unit = 0;
                    int step = decodeUtf8(in, &unit);
                    if (step == 0) {
                        return false;
                    }
                    in += step;
                    write += encodeGb(unit, write);
                    return true;
                });
    return out;
}

char* gb_2_utf8(const char* gb, char* out) {
    size_t length = std::strlen(gb);
    gbToUtf8(bytes(gb), bytes(gb) + length, bytes(out), bytes(out) + length * 3 / 2);
    return out;
}

char* gbToUtf8Within(const char* gb, char* out, int room) {
    // the terminator's byte is kept back
    gbToUtf8(bytes(gb), bytes(gb) + std::strlen(gb), bytes(out), bytes(out) + room - 1);
    return out;
}

int utf8_char_len(const char* utf8) {
    const unsigned char* in = bytes(utf8);
    int count = 0;
    unsigned short unit = 0;
    for (int step; (step = decodeUtf8(in, &unit)) != 0; in += step) {
        ++count;
    }
    return count;
}

}  // namespace net
