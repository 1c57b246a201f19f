/*
 * Checks the library's text helpers with tables of cases: upper-casing, a bounded search that
 * ignores case, copying between two markers, splitting paths and trimming. A loop runs each table
 * with EXPECT checks, so one failing row does not hide the rows after it. Where a helper writes to
 * a buffer, the buffer first holds "stale", so a helper that writes nothing fails even the rows
 * that expect an empty string.
 */
#include "net/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringUtilTest, UpCaseChangesOnlyAsciiLowerCaseLetters) {
    // The counter is an int because a signed char can never reach 128 and the loop would not end.
    for (int value = -128; value < 128; ++value) {
        char c = static_cast<char>(value);
        char expected = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        EXPECT_EQ(net::upCase(c), expected) << "byte " << value;
    }
}

struct SearchCase {
    const char* name;
    // A row's text is copied whole, also when len is shorter. Reading past len therefore shows up
    // as a match: "xyzab" with len 4 holds the "a" of "ab" inside the limit and the "b" just
    // outside, so the answer must be -1.
    std::string text;  // may hold NUL bytes
    int len;
    const char* pattern;
    int expected;  // offset of the match, -1 for none
};

TEST(StringUtilTest, StrStrExFindsTheFirstMatchWithinLen) {
    // In "aab" the pattern "ab" fails at its second letter, and the search must go back to offset
    // 1 instead of going on after the mismatch. '[' and '{' are 32 apart, like 'A' and 'a', so
    // folding by that bit alone would match them wrongly.
    const SearchCase cases[] = {
        {"header name, any case", "content-length: 5", 17, "CONTENT-LENGTH", 0},
        {"len cuts the match", "content-length: 5", 5, "CONTENT-LENGTH", -1},
        {"match inside a partial match", "aab", 3, "ab", 1},
        {"scheme after a stray letter", "hhttp://host", 12, "http://", 1},
        {"overlapping repeats", "aaab", 4, "aab", 1},
        {"first of several", "xAbyab", 6, "ab", 1},
        {"match ends exactly at len", "xyzab", 5, "AB", 3},
        {"match one byte past len", "xyzab", 4, "ab", -1},
        {"NUL bytes are text", std::string("a\0b\0cd", 6), 6, "cd", 4},
        {"empty pattern", "abc", 3, "", -1},
        {"pattern longer than text", "ab", 2, "abc", -1},
        {"zero len", "abc", 0, "a", -1},
        {"negative len", "abc", -3, "a", -1},
        {"non-letters are not folded", "[x]", 3, "{X}", -1},
    };
    for (const SearchCase& c : cases) {
        // An unterminated copy of exactly len bytes: the search must stay inside it.
        std::vector<char> text(c.text.begin(), c.text.end());
        const char* found = net::strStrEx(text.data(), c.len, c.pattern);
        int offset = found == nullptr ? -1 : static_cast<int>(found - text.data());
        EXPECT_EQ(offset, c.expected) << c.name;
    }
}

TEST(StringUtilTest, StrStrExOnWritableTextPointsIntoIt) {
    char text[] = "Host: a";
    // This compiles only if a search in writable text gives back a writable pointer.
    char* found = net::strStrEx(text, 7, "host:");
    EXPECT_EQ(found, text);
}

struct BetweenCase {
    const char* name;
    const char* text;
    int len;
    const char* start;
    const char* end;
    int result;
    const char* out;
};

TEST(StringUtilTest, SubStrBetweenCopiesWhatLiesBetweenTheMarkers) {
    const BetweenCase cases[] = {
        {"host and port", "http://host:80/x", 16, "http://", "/", 1, "host:80"},
        {"no end after the host", "http://host", 11, "http://", "/", 0, ""},
        {"no start", "ftp://host/", 11, "http://", "/", 0, ""},
        {"end only before start", "/a http://h", 11, "http://", "/", 0, ""},
        {"markers in any case", "LOCATION: x\r\n", 13, "location: ", "\r\n", 1, "x"},
        {"len hides the end marker", "http://host/x", 11, "http://", "/", 0, ""},
        {"nothing between", "<a></a>", 7, "<a>", "</a>", 1, ""},
        {"end right after a partial start", "<<a>b>", 6, "<a>", ">", 1, "b"},
    };
    for (const BetweenCase& c : cases) {
        // The helper is not told the buffer size, so a new row's result must fit in 31 characters
        // and the terminator.
        char out[32] = "stale";
        EXPECT_EQ(net::subStrBetween(c.text, c.len, c.start, c.end, out), c.result) << c.name;
        EXPECT_STREQ(out, c.out) << c.name;
    }
}

struct PathCase {
    const char* path;
    const char* expected;
};

TEST(StringUtilTest, ExtractExtTakesTheTextAfterTheLastDot) {
    // The last dot counts even when it belongs to a directory, hence "b/c" for "a.b/c".
    const PathCase cases[] = {
        {"a.b/c", "b/c"}, {"file.txt", "txt"}, {"a.tar.gz", "gz"},
        {"noext", ""},    {"trailing.", ""},   {"", ""},
    };
    for (const PathCase& c : cases) {
        char out[32] = "stale";
        net::extractExt(c.path, out);
        EXPECT_STREQ(out, c.expected) << c.path;
    }
}

TEST(StringUtilTest, ExtractFileNameTakesTheLastComponent) {
    // A backslash separates only when the path has no "/" at all, as the second row shows.
    const PathCase cases[] = {
        {"dir\\sub/name.bin", "name.bin"},  // a "/" wins over an earlier backslash
        {"dir/sub\\name.bin", "sub\\name.bin"},
        {"dir\\name.bin", "name.bin"},
        {"/a/b/c", "c"},
        {"dir/", ""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        char out[32] = "stale";
        net::extractFileName(c.path, out);
        EXPECT_STREQ(out, c.expected) << c.path;
    }
}

TEST(StringUtilTest, TrimDropsSpacesAndLineBreaksEverywhere) {
    const PathCase cases[] = {
        {" a b\r\n", "ab"}, {"  keep\tthe tab ", "keep\tthetab"}, {"\r\n\r\n", ""}, {"", ""},
        {"plain", "plain"},
    };
    for (const PathCase& c : cases) {
        char out[32] = "stale";
        // The returned pointer must be the output buffer, so that a call can be used directly as
        // an argument.
        EXPECT_EQ(net::trim(c.path, out), out);
        EXPECT_STREQ(out, c.expected) << "\"" << c.path << "\"";
    }
}

}  // namespace
