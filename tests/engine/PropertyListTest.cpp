/*
 * Checks the property list reader and writer against each other and against text written by hand.
 * Parsing reports success by its return value and fills either a result or an error message, and a
 * failed parse must leave the result untouched. Values that are written must read back equal,
 * while broken documents of many kinds must be refused. The last test feeds random and damaged
 * bytes with a fixed seed, so a failing input can be produced again.
 */
#include "engine/storage/PropertyList.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace engine {
namespace {

// Puts the content inside a complete document, so a case can give just the element it is about.
std::string plist(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + content +
           "\n</plist>\n";
}

Value parsed(const std::string& text) {
    Value result;
    std::string error;
    // An expectation does not stop the test, so after a failed parse the caller compares against a
    // default value and fails there as well.
    EXPECT_TRUE(PropertyList::parse(text, result, error)) << error << "\n" << text;
    return result;
}

TEST(PropertyListTest, ReadsEveryElementKind) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<!-- written by hand -->\n"
        "<dict>\n"
        "  <key>frames</key>\n"
        "  <dict>\n"
        "    <key>tile_1.png</key>\n"
        "    <dict><key>frame</key><string>{{2,2},{68,68}}</string>"
        "<key>rotated</key><false/></dict>\n"
        "  </dict>\n"
        "  <key>list</key>\n"
        "  <array><integer>-3</integer><real>0.25</real><true/><string/></array>\n"
        "  <key>when</key><date>2026-01-02T03:04:05Z</date>\n"
        "  <key>blob</key><data>AAEC</data>\n"
        "  <key>escaped</key><string>a &lt;b&gt; &amp; &#233;</string>\n"
        "  <key>empty</key><dict/>\n"
        "</dict>\n"
        "</plist>\n";
    ValueMap frame{{"frame", Value("{{2,2},{68,68}}")}, {"rotated", Value(false)}};
    // Dates and data have no type of their own and stay the text between their tags, so "AAEC" is
    // not decoded. The reference &#233; becomes the two UTF-8 bytes C3 A9.
    ValueMap expected{
        {"frames", Value(ValueMap{{"tile_1.png", Value(frame)}})},
        {"list", Value(ValueVector{Value(-3), Value(0.25), Value(true), Value("")})},
        {"when", Value("2026-01-02T03:04:05Z")},
        {"blob", Value("AAEC")},
        {"escaped", Value("a <b> & \xC3\xA9")},
        {"empty", Value(ValueMap{})},
    };
    EXPECT_EQ(parsed(text), Value(expected));
    // The version attribute may be left out, and an empty array is still a value.
    EXPECT_EQ(parsed("<plist><array/></plist>"), Value(ValueVector{}));
}

TEST(PropertyListTest, WrittenValuesReadBackUnchanged) {
    ValueMap records;
    for (int level = 1; level <= 40; ++level) {
        for (int field = 1; field <= 4; ++field) {
            records[std::to_string(level) + "_" + std::to_string(field)] = Value(level * field);
        }
    }
    // These entries are easy to damage on the way: keys and text with spaces at the ends, control
    // characters, markup, and the empty key. "&amp;" as a value must come back as those five
    // characters and not as a single '&'. The reals 0.1 and 1.0 / 3.0 have no exact binary form,
    // so they need enough digits to read back as the same double.
    ValueMap everything{
        {"records", Value(records)},
        {"01_1", Value(1)},
        {"1_1 ", Value(2)},
        {" ", Value("   ")},
        {"", Value("empty key")},
        {"tab\tand\nnewline", Value(" leading and trailing ")},
        {"markup <&>\"'", Value("]]> <![CDATA[ & &amp;")},
        {"utf8 \xE4\xB8\xAD\xC3\xA9", Value("\xE4\xB8\xAD")},
        {"limits", Value(ValueVector{Value(INT_MIN), Value(INT_MAX), Value(0)})},
        {"reals", Value(ValueVector{Value(0.1), Value(-1e-300), Value(1.0 / 3.0), Value(2.0)})},
        {"flags", Value(ValueVector{Value(true), Value(false)})},
        {"nested", Value(ValueVector{Value(ValueVector{}), Value(ValueMap{})})},
    };
    EXPECT_EQ(parsed(PropertyList::write(Value(everything))), Value(everything));
}

TEST(PropertyListTest, WritingTheSameMapGivesTheSameText) {
    ValueMap first{{"b", Value(2)}, {"a", Value(1)}};
    // The same entries in the other order: the order of insertion must not show in the text.
    ValueMap second{{"a", Value(1)}, {"b", Value(2)}};
    EXPECT_EQ(PropertyList::write(Value(first)), PropertyList::write(Value(second)));
}

TEST(PropertyListTest, ThousandsOfKeysRoundTrip) {
    ValueMap many;
    for (int i = 0; i < 5000; ++i) {
        // Odd keys hold integers and even ones text such as "v42", so both kinds are mixed
        // throughout the large map.
        many["key" + std::to_string(i)] = i % 2 ? Value(i) : Value("v" + std::to_string(i));
    }
    EXPECT_EQ(parsed(PropertyList::write(Value(many))).asValueMap(), many);
}

struct NumberCase {
    const char* element;
    const char* text;
    Value expected;
};

// A number that does not fit, or does not read as one, stays text so no reader takes it
// for an integer.
TEST(PropertyListTest, NumbersThatDoNotFitStayText) {
    // The integer range is tried at its edges: 2147483647 is a number, one more is text. Blanks
    // around a number are ignored, as in " 7\n", but hex digits, fractions and trailing letters
    // keep the text as it is. 1e999 lies beyond what a double can hold.
    const NumberCase cases[] = {
        {"integer", "0", Value(0)},
        {"integer", "-5", Value(-5)},
        {"integer", " 7\n", Value(7)},
        {"integer", "2147483647", Value(INT_MAX)},
        {"integer", "-2147483648", Value(INT_MIN)},
        {"integer", "2147483648", Value("2147483648")},
        {"integer", "-2147483649", Value("-2147483649")},
        {"integer", "99999999999999999999999", Value("99999999999999999999999")},
        {"integer", "1.5", Value("1.5")},
        {"integer", "0x10", Value("0x10")},
        {"integer", "12abc", Value("12abc")},
        {"integer", "", Value("")},
        {"real", "1.5", Value(1.5)},
        {"real", "2", Value(2.0)},
        {"real", "-1e-5", Value(-1e-5)},
        {"real", "1e999", Value("1e999")},
        {"real", "nan", Value("nan")},
        {"real", "1.5x", Value("1.5x")},
    };
    for (const NumberCase& c : cases) {
        std::string element = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
        EXPECT_EQ(parsed(plist(element)), c.expected) << element;
    }
}

TEST(PropertyListTest, LaterCopiesOfAKeyWin) {
    // The second value replaces the first and is no error, so the map has one entry holding 2.
    Value result =
        parsed(plist("<dict><key>a</key><integer>1</integer>"
                     "<key>a</key><integer>2</integer></dict>"));
    EXPECT_EQ(result, Value(ValueMap{{"a", Value(2)}}));
}

struct MalformedCase {
    const char* name;
    std::string text;
};

TEST(PropertyListTest, MalformedDocumentsFailWithoutTouchingTheResult) {
    // 150 arrays, each properly closed, so the depth is the only reason left to refuse the
    // document.
    std::string deep;
    for (int i = 0; i < 150; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 150; ++i) {
        deep += "</array>";
    }
    // Most entries break a single rule of an otherwise good document. The nul case gives its
    // length, 7 + 1 + 4 = 12, because a string built without it would end at the nul and leave a
    // valid dictionary.
    const MalformedCase cases[] = {
        {"empty", ""},
        {"blank", " \n\t"},
        {"not xml", "this is not a property list"},
        {"unclosed", "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>"},
        {"mismatched", "<plist><dict></array></plist>"},
        {"wrong root", "<dict><key>a</key><integer>1</integer></dict>"},
        {"two roots", "<plist><dict/></plist><plist><dict/></plist>"},
        {"no value", "<plist version=\"1.0\"></plist>"},
        {"two values", plist("<dict/><dict/>")},
        {"other version", "<plist version=\"2.0\"><dict/></plist>"},
        {"unknown element", plist("<dictionary/>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><integer>1</integer><integer>2</integer></dict>")},
        {"text in dict", plist("<dict>junk<key>a</key><true/></dict>")},
        {"text in array", plist("<array><true/>junk</array>")},
        {"element in string", plist("<string>a<b/>c</string>")},
        {"element in key", plist("<dict><key><true/></key><true/></dict>")},
        {"nul byte", plist(std::string("<dict/>\0junk", 12))},
        {"too deep", plist(deep)},
    };
    for (const MalformedCase& c : cases) {
        // The result starts with a known value, so even a partial write before the failure would
        // show.
        Value result(ValueMap{{"untouched", Value(1)}});
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.text, result, error)) << c.name;
        // A failure without an explanation does not count as handled.
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(result, Value(ValueMap{{"untouched", Value(1)}})) << c.name;
    }
}

TEST(PropertyListTest, EveryTruncationOfADocumentFails) {
    ValueMap records{{"1_1", Value(0)}, {"1_2", Value(7000)}, {"name", Value("a b")}};
    const std::string text = PropertyList::write(Value(records));
    // The end lies just behind the last closing tag. Whatever follows it is left out, since losing
    // only a trailing newline would still leave a complete document.
    const size_t end = text.rfind("</plist>") + std::string("</plist>").size();
    // Length 0 is included, so the empty text is tried too, and the longest cut lacks just the
    // final '>'.
    for (size_t length = 0; length < end; ++length) {
        Value result;
        std::string error;
        EXPECT_FALSE(PropertyList::parse(text.substr(0, length), result, error))
            << "cut at " << length << ": " << text.substr(0, length);
    }
}

// Random bytes and damaged copies of a real document must never crash the reader.
TEST(PropertyListTest, RandomAndDamagedBytesNeverCrash) {
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(20261222);
    const std::string good = PropertyList::write(
        Value(ValueMap{{"1_1", Value(0)}, {"list", Value(ValueVector{Value(1.5), Value("x")})}}));
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds use up to 299 random bytes, which test the first steps of reading. Odd
        // rounds overwrite one to four bytes of a good document, which gets much further into the
        // reader.
        if (round % 2 == 0) {
            text.resize(random() % 300);
            for (char& byte : text) {
                byte = static_cast<char>(random());
            }
        } else {
            text = good;
            for (int flips = 1 + random() % 4; flips > 0; --flips) {
                text[random() % text.size()] = static_cast<char>(random());
            }
        }
        Value result;
        std::string error;
        // Both outcomes are allowed, since a changed byte may leave the document valid. What is
        // accepted must be writable again as text the reader takes; the two values are not
        // compared.
        if (PropertyList::parse(text, result, error)) {
            Value again;
            EXPECT_TRUE(PropertyList::parse(PropertyList::write(result), again, error)) << text;
        }
    }
}

}  // namespace
}  // namespace engine
