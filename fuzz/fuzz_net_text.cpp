// Feeds outside bytes to the text converters and the bounded searches. Every
// input and output lives in a heap block of exactly the size the contract
// allows, so the address sanitizer reports any byte read or written beyond it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/Encoding.h"
#include "net/Log.h"
#include "net/StringUtil.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void ignoreLine(const char*) {}

// The input as a NUL-terminated text; an inner NUL simply ends it early.
std::vector<char> textOf(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    return text;
}

// The UTF-8 bytes of the longest run of whole characters from units that fits in room.
size_t fittingUtf8(const unsigned short* units, int count, int room) {
    size_t fitting = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned short one[2] = {units[i], 0};
        char bytes[4];
        size_t length = static_cast<size_t>(net::unicode_2_utf8(one, bytes));
        if (fitting + length > static_cast<size_t>(room)) {
            break;
        }
        fitting += length;
    }
    return fitting;
}

void fuzzGb(const char* gb) {
    size_t n = std::strlen(gb);
    std::vector<unsigned short> units(n + 1);
    int unitCount = net::gb_2_uc(gb, units.data());
    check(unitCount <= static_cast<int>(n));

    std::vector<char> utf8(n * 3 / 2 + 1);
    net::gb_2_utf8(gb, utf8.data());
    // The direct conversion and the one through UCS-2 agree.
    std::vector<unsigned short> again(std::strlen(utf8.data()) + 1);
    check(net::utf8_2_unicode(utf8.data(), again.data()) == unitCount);
    check(std::memcmp(again.data(), units.data(), unitCount * sizeof(unsigned short)) == 0);

    std::vector<char> back(unitCount * 2 + 1);
    net::uc_2_gb(units.data(), back.data());
    std::vector<char> utf8FromUnits(unitCount * 3 + 1);
    net::unicode_2_utf8(units.data(), utf8FromUnits.data());
    check(std::strcmp(utf8FromUnits.data(), utf8.data()) == 0);

    // The bounded conversion keeps exactly the whole characters that fit, here in
    // a room cut short and in one just large enough for all of them.
    int full = static_cast<int>(std::strlen(utf8.data())) + 1;
    for (int room : {1 + static_cast<int>(n % 64), full}) {
        std::vector<char> cut(room);
        net::gbToUtf8Within(gb, cut.data(), room);
        size_t kept = std::strlen(cut.data());
        check(kept == fittingUtf8(units.data(), unitCount, room - 1));
        check(std::strncmp(cut.data(), utf8.data(), kept) == 0);
    }
}

void fuzzUtf8(const char* utf8) {
    size_t n = std::strlen(utf8);
    std::vector<unsigned short> units(n + 1);
    int unitCount = net::utf8_2_unicode(utf8, units.data());
    check(unitCount <= static_cast<int>(n));
    check(net::utf8_char_len(utf8) == unitCount);

    std::vector<char> gb(n + 1);
    net::utf8_2_gb(utf8, gb.data());
    std::vector<char> gbFromUnits(unitCount * 2 + 1);
    net::uc_2_gb(units.data(), gbFromUnits.data());
    check(std::strcmp(gb.data(), gbFromUnits.data()) == 0);
}

// The searches get the raw bytes, unterminated, split into a pattern and a text.
void fuzzSearch(const uint8_t* data, size_t size) {
    if (size < 2) {
        return;
    }
    size_t patternLen = data[0] % 8;
    if (patternLen + 1 > size) {
        return;
    }
    std::vector<char> pattern(data + 1, data + 1 + patternLen);
    pattern.push_back('\0');
    std::vector<char> text(data + 1 + patternLen, data + size);
    int len = static_cast<int>(text.size());
    const char* found = net::strStrEx(text.data(), len, pattern.data());
    check(found == nullptr || (found >= text.data() && found < text.data() + len));

    std::vector<char> out(len + 1);
    if (net::subStrBetween(text.data(), len, pattern.data(), "\r\n", out.data()) == 0) {
        check(out[0] == '\0');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text = textOf(data, size);
    fuzzGb(text.data());
    fuzzUtf8(text.data());
    fuzzSearch(data, size);

    net::setLogSink(&ignoreLine);
    net::LOG_INFO("%s", text.data());
    return 0;
}
