#include "net/HttpResponseReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/net/support/HttpEventLog.h"
#include "tests/net/support/HttpFixture.h"

using net::HttpResponseReader;
using net::ReadOutcome;
using nettest::fillPattern;
using nettest::HttpEventLog;

namespace {

struct ReaderCase {
    const char* name;
    int rangeStart;
    bool checkPage;
    std::string response;
    bool peerCloses;     // the connection ends after the response
    std::string events;  // events, then "=outcome" for what ended the response
    std::string body;
};

const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
const std::string kPage =
    "<wml><onevent type=\"onenterforward\"><go href=\"http://x/y?a=1\"></go></onevent></wml>";

std::string outcomeName(ReadOutcome outcome, const HttpResponseReader& reader) {
    switch (outcome) {
        case ReadOutcome::Complete:
            return "=complete";
        case ReadOutcome::Rejected:
            return "=rejected " + std::to_string(reader.statusCode());
        case ReadOutcome::Malformed:
            return "=malformed";
        case ReadOutcome::Redirect:
            return "=redirect " + std::string(reader.redirectTarget(), reader.redirectLength());
        default:
            return "";
    }
}

const std::vector<ReaderCase>& cases() {
    static const std::vector<ReaderCase> all = {
        {"length", 0, true, kOk + "Content-Length: 5\r\n\r\nhello", false,
         "length 5, data 5, =complete", "hello"},
        {"length 20000 in three pieces", 0, true,
         kOk + "Content-Length: 20000\r\n\r\n" + fillPattern(20000), false,
         "length 20000, data 8024, data 8024, data 3952, =complete", fillPattern(20000)},
        {"field names without regard to case, no blank after the colon", 0, true,
         kOk + "content-LENGTH:5\r\n\r\nhello", false, "length 5, data 5, =complete", "hello"},
        {"bytes after a complete body are not read", 0, true,
         kOk + "Content-Length: 2\r\n\r\nhiEXTRA", false, "length 2, data 2, =complete", "hi"},
        {"status line without reason", 0, true, "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", false,
         "length 1, data 1, =complete", "x"},
        {"chunks of 5 and 3", 0, true, kChunked + "5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n", false,
         "length 0, data 5, data 3, =complete", "helloabc"},
        {"chunk sizes 1a and 001a", 0, true,
         kChunked + "1a\r\n" + fillPattern(26) + "\r\n001a\r\n" + fillPattern(26) + "\r\n0\r\n\r\n",
         false, "length 0, data 26, data 26, =complete", fillPattern(26) + fillPattern(26)},
        {"chunk size of 16 digits", 0, true, kChunked + "0000000000000003\r\nabc\r\n0\r\n\r\n",
         false, "length 0, data 3, =complete", "abc"},
        {"chunk extension and blanks are skipped", 0, true,
         kChunked + "3 ;name=value\r\nabc\r\n0;last\r\n\r\n", false, "length 0, data 3, =complete",
         "abc"},
        {"chunk larger than the buffer: length before the piece that ends it", 0, true,
         kChunked + "2710\r\n" + fillPattern(10000) + "\r\n0\r\n\r\n", false,
         "data 8024, length 0, data 1976, =complete", fillPattern(10000)},
        {"coding name in another case", 0, true,
         kOk + "Transfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", false,
         "length 0, data 3, =complete", "abc"},
        {"chunks beat Content-Length", 0, true,
         kOk + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         false, "length 0, data 5, =complete", "hello"},
        {"range: length from Content-Range, not Content-Length", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Length: 99\r\nContent-Range: bytes "
         "1000-1009/1010\r\n\r\n0123456789",
         false, "length 10, data 10, =complete", "0123456789"},
        {"range answered by 200: the whole body and its Content-Length", 3, true,
         kOk + "Content-Length: 5\r\n\r\nhello", false, "length 5, data 5, =complete", "hello"},
        {"Content-Range without total: length unknown, ends at close", 3, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 3-4\r\n\r\nhi", true, "data 2", "hi"},
        {"no length: the last piece comes at the peer's close", 0, true,
         kOk + "\r\n" + fillPattern(9000), true, "data 8024, data 976", fillPattern(9000)},
        {"Content-Length 0: complete at once, stray bytes ignored", 0, true,
         kOk + "Content-Length: 0\r\n\r\nstray", true, "length 0, =complete", ""},
        {"status 404", 0, true, "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", true,
         "=rejected 404", ""},
        {"status line without code", 0, true, "garbage\r\n\r\nbody", false, "=rejected 0", ""},
        {"head never complete", 0, true, kOk + std::string(9000, 'h'), false, "", ""},
        {"negative Content-Length", 0, true, kOk + "Content-Length: -5\r\n\r\nhello", false,
         "=malformed", ""},
        {"Content-Length over an int", 0, true, kOk + "Content-Length: 2147483648\r\n\r\n", false,
         "=malformed", ""},
        {"Content-Length not a number", 0, true, kOk + "Content-Length: 5x\r\n\r\n", false,
         "=malformed", ""},
        {"Content-Range total below the range start", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 1000-1009/999\r\n\r\n", false, "=malformed",
         ""},
        {"Content-Range total over an int", 1, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 1-2/99999999999\r\n\r\n", false,
         "=malformed", ""},
        {"chunk size not hexadecimal", 0, true, kChunked + "zz\r\nhello\r\n", false, "=malformed",
         ""},
        {"chunk size of 17 digits", 0, true, kChunked + "00000000000000003\r\nabc\r\n", false,
         "=malformed", ""},
        {"chunk size over an int", 0, true, kChunked + "80000000\r\nabc\r\n", false, "=malformed",
         ""},
        {"chunk size line empty", 0, true, kChunked + "\r\nabc\r\n", false, "=malformed", ""},
        {"chunk data not followed by CR LF", 0, true, kChunked + "3\r\nabcXY3\r\n", false,
         "length 0, data 3, =malformed", "abc"},
        {"size line CR without LF", 0, true, kChunked + "3\rabc", false, "=malformed", ""},
        {"interstitial page of a GET redirects", 0, true,
         kOk + "Content-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage, false,
         "=redirect http://x/y?a=1", ""},
        {"interstitial test only when asked (POST)", 0, false,
         kOk + "Content-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage, false,
         "length " + std::to_string(kPage.size()) + ", data " + std::to_string(kPage.size()) +
             ", =complete",
         kPage},
        {"interstitial page without target: nothing, also not later", 0, true,
         kChunked + "20\r\n<onevent type=\"onenterforward\">!\r\n5\r\nhello\r\n0\r\n\r\n", false,
         "", ""},
        {"interstitial mark is case-sensitive", 0, true,
         kOk + "Content-Length: 31\r\n\r\n<ONEVENT type=\"onenterforward\">", false,
         "length 31, data 31, =complete", "<ONEVENT type=\"onenterforward\">"},
    };
    return all;
}

// Feeds the response in pieces of the given sizes (the last size repeats) and records what the
// owner sees.
void feed(const ReaderCase& c, const std::vector<int>& sizes, HttpEventLog& log) {
    HttpResponseReader reader;
    reader.setHandler(&HttpEventLog::callback, &log);
    reader.reset(c.rangeStart, c.checkPage);
    ReadOutcome outcome = ReadOutcome::Pending;
    size_t at = 0;
    for (size_t i = 0; at < c.response.size() && outcome == ReadOutcome::Pending; ++i) {
        size_t n = std::min<size_t>(sizes[std::min(i, sizes.size() - 1)], c.response.size() - at);
        outcome = reader.receive(reinterpret_cast<const unsigned char*>(c.response.data()) + at,
                                 static_cast<int>(n));
        at += n;
    }
    if (outcome == ReadOutcome::Pending && c.peerCloses) {
        outcome = reader.peerClosed();
    }
    if (outcome != ReadOutcome::Pending) {
        log.add(outcomeName(outcome, reader));
    }
}

// Every case three ways: all at once, one byte per call, and random splits.
TEST(HttpResponseReaderTest, EveryCaseWholeByteByByteAndInRandomPieces) {
    std::mt19937 random(5);
    for (const ReaderCase& c : cases()) {
        std::vector<std::pair<std::string, std::vector<int>>> splits = {{"whole", {1 << 30}},
                                                                        {"byte by byte", {1}}};
        for (int round = 0; round < 4; ++round) {
            std::vector<int> sizes;
            for (int i = 0; i < 64; ++i) {
                sizes.push_back(1 + static_cast<int>(random() % 40));
            }
            sizes.push_back(1 + static_cast<int>(random() % 9000));
            splits.push_back({"random " + std::to_string(round), sizes});
        }
        for (const auto& split : splits) {
            HttpEventLog log;
            feed(c, split.second, log);
            EXPECT_EQ(c.events, log.events()) << c.name << " (" << split.first << ")";
            EXPECT_EQ(c.body, log.body()) << c.name << " (" << split.first << ")";
        }
    }
}

TEST(HttpResponseReaderTest, ResetFromADataEventStopsTheOldResponse) {
    HttpResponseReader reader;
    HttpEventLog log;
    reader.setHandler(&HttpEventLog::callback, &log);
    log.onEvent = [&](net::HTTPNOTIFY event) {
        if (event == net::HTTP_NOTIFY_DATA) {
            reader.reset(0, false);
        }
    };
    reader.reset(0, false);
    std::string response = kChunked + "1\r\na\r\n1\r\nb\r\n0\r\n\r\n";
    EXPECT_EQ(ReadOutcome::Pending,
              reader.receive(reinterpret_cast<const unsigned char*>(response.data()),
                             static_cast<int>(response.size())));
    EXPECT_EQ("length 0, data 1", log.events());
}

struct HexCase {
    const char* text;
    int value;
};

TEST(HexStrToIntTest, ReadsHexDigitsUpToTheFirstOther) {
    const HexCase cases[] = {
        {"1a", 26},
        {"001a", 26},
        {"0x1A", 26},
        {"0X1a", 26},
        {"1ag", 26},
        {"", 0},
        {"g", 0},
        {"0x", 0},
        {"7fffffff", 2147483647},
        {"80000000", -1},
        {"ffffffffffffffffff", -1},
        {"0000000000000000000000001", 1},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(c.value, net::hexStrToInt(c.text)) << '"' << c.text << '"';
    }
}

}  // namespace
