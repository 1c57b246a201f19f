#include "net/Encoding.h"

#include <climits>

#include "net/Gb2312Table.h"

namespace net {

namespace {

constexpr unsigned short kGbFallbackUnit = 0x3000;  // ideographic space
constexpr unsigned char kGbFirst = 0xA1;
constexpr unsigned char kGbLast = 0xFE;

bool inGbRange(unsigned char byte) {
    return byte >= kGbFirst && byte <= kGbLast;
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
    *unit = (inGbRange(p[0]) && inGbRange(p[1]))
                ? kGbToUnicode[(p[0] - kGbFirst) * kGbGridSide + (p[1] - kGbFirst)]
                : kGbFallbackUnit;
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

int utf8Length(unsigned short unit) {
    return unit < 0x80 ? 1 : (unit < 0x800 ? 2 : 3);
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
// so they need no working buffer and take texts of any length.
char* utf8_2_gb(const char* utf8, char* out) {
    const unsigned char* in = bytes(utf8);
    unsigned char* write = bytes(out);
    unsigned short unit = 0;
    for (;;) {
        // ASCII is the same in both; copying its runs whole is what keeps this
        // conversion ahead of iconv on mixed text.
        while (*in != 0 && *in < 0x80) {
            *write++ = *in++;
        }
        int step = decodeUtf8(in, &unit);
        if (step == 0) {
            break;
        }
        in += step;
        write += encodeGb(unit, write);
    }
    *write = 0;
    return out;
}

char* gb_2_utf8(const char* gb, char* out) {
    return gbToUtf8Within(gb, out, INT_MAX);
}

char* gbToUtf8Within(const char* gb, char* out, int room) {
    const unsigned char* in = bytes(gb);
    unsigned char* write = bytes(out);
    int left = room - 1;  // the terminator's byte is kept back
    unsigned short unit = 0;
    for (int step; (step = decodeGb(in, &unit)) != 0 && utf8Length(unit) <= left; in += step) {
        int written = encodeUtf8(unit, write);
        write += written;
        left -= written;
    }
    *write = 0;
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
