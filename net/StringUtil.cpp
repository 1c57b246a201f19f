/*
 * Searches and copies plain char arrays that the caller owns, without allocating. The counted
 * search folds only ASCII letters and carries the extraction between two markers, while the path
 * helpers and trim rely on a terminating NUL.
 */
#include "net/StringUtil.h"

#include <cstring>

namespace net {

char upCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

const char* strStrEx(const char* text, int len, const char* pattern) {
    int patternLen = static_cast<int>(std::strlen(pattern));
    // Without this exit an empty pattern would match at position 0.
    if (patternLen == 0) {
        return nullptr;
    }
    // Every start position is tried, so a match that begins inside a partial
    // match ("ab" in "aab") is found too.
    for (int start = 0; start + patternLen <= len; ++start) {
        int matched = 0;
        while (matched < patternLen && upCase(text[start + matched]) == upCase(pattern[matched])) {
            ++matched;
        }
        if (matched == patternLen) {
            return text + start;
        }
    }
    return nullptr;
}

char* strStrEx(char* text, int len, const char* pattern) {
    return const_cast<char*>(strStrEx(static_cast<const char*>(text), len, pattern));
}

int subStrBetween(const char* text, int len, const char* start, const char* end, char* out) {
    // Emptied first, so both early returns leave a valid empty string.
    out[0] = '\0';
    const char* startMark = strStrEx(text, len, start);
    if (startMark == nullptr) {
        return 0;
    }
    const char* between = startMark + std::strlen(start);
    // The remaining length shrinks by what was passed: in "<a>x</a>" (8 bytes) with start "<a>", 5
    // bytes are left to search.
    const char* endMark = strStrEx(between, len - static_cast<int>(between - text), end);
    if (endMark == nullptr) {
        return 0;
    }
    size_t count = static_cast<size_t>(endMark - between);
    std::memcpy(out, between, count);
    out[count] = '\0';
    return 1;
}

// The directory part counts too: "dir.d/file" gives "d/file".
void extractExt(const char* path, char* out) {
    const char* dot = std::strrchr(path, '.');
    std::strcpy(out, dot != nullptr ? dot + 1 : "");
}

void extractFileName(const char* path, char* out) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        // Backslashes matter only when no "/" exists, so "a/b\c" gives "b\c".
        slash = std::strrchr(path, '\\');
    }
    std::strcpy(out, slash != nullptr ? slash + 1 : path);
}

// Writing never overtakes reading, so out may be text itself.
char* trim(const char* text, char* out) {
    char* write = out;
    for (const char* read = text; *read != '\0'; ++read) {
        if (*read != ' ' && *read != '\n' && *read != '\r') {
            *write++ = *read;
        }
    }
    *write = '\0';
    return out;
}

}  // namespace net
