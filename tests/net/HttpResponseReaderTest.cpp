/*
 * Feeds HTTP responses held as strings to an HttpResponseReader, with no socket, and checks what
 * its owner sees. A large table pairs each response with the events, outcome and body expected;
 * feed sets the handler, resets the reader, hands over the bytes and, where the case says so,
 * reports the peer's close. Each case runs under several splits of the same bytes, because a
 * network may cut them anywhere and the result must not depend on it. Separate tests cover bodies
 * that pass 2 GiB, a reset from inside an event, and the parsing of hexadecimal numbers.
 */
#include "net/HttpResponseReader.h"

#include <gtest/gtest.h>

#include <climits>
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

// How the connection goes on after the response's bytes.
enum class End {
    Open,   // it stays open
    Close,  // the peer closes it in order
    Reset,  // the peer resets it
};

// One response with what its owner must see. The expected events and body hold for every way the
// bytes are split, so a new case must not depend on how they arrive.
struct ReaderCase {
    const char* name;
    // The first byte the request asked for, or 0 for a request without a range. It decides whether
    // a 206 is acceptable: with 0 a 206 is refused, and with 1000 its Content-Range must begin at
    // 1000.
    int rangeStart;
    // Whether the reader looks for the interstitial page. When it is false the same page is
    // delivered as an ordinary body.
    bool checkPage;
    // The bytes exactly as they come over the connection. A text with a zero byte in it needs the
    // constructor that takes a length, or it would end there.
    std::string response;
    End end;
    std::string events;  // events, then "=outcome" for what ended the response
    std::string body;
};

const std::string kOk = "HTTP/1.1 200 OK\r\n";
// Built from kOk, so it has to stay below it: objects of one source file are initialised from top
// to bottom.
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
// A page that carries both the mark and a target. The reader must return the address in href as
// the redirect and deliver none of the page as data.
const std::string kPage =
    "<wml><onevent type=\"onenterforward\"><go href=\"http://x/y?a=1\"></go></onevent></wml>";

// Splits the Malformed outcome by its cause, so that a case fails if the right response is refused
// for the wrong reason. The head's own errors have names; with none of them set, the fault lies
// after the head.
std::string malformedName(const HttpResponseReader& reader) {
    switch (reader.headError()) {
        case net::HeadError::NotHttp:
            return "=not http";
        case net::HeadError::TooLong:
            return "=head too long";
        case net::HeadError::BadContentLength:
            return "=bad length";
        case net::HeadError::DifferentLengths:
            return "=different lengths";
        case net::HeadError::UnknownCoding:
            // Adds the coding as the reader kept it. Two fields, gzip and then chunked, must read
            // as the one list "gzip, chunked".
            return "=coding " + std::string(reader.head().transferCoding());
        case net::HeadError::WrongRange:
            return "=wrong range";
        case net::HeadError::RangeNotAsked:
            return "=range not asked";
        default:
            return "=malformed";  // the chunk framing
    }
}

// Turns an outcome into the text that closes a case's list of events. The details come from the
// reader, so it must be asked before the reader is reset.
std::string outcomeName(ReadOutcome outcome, const HttpResponseReader& reader) {
    switch (outcome) {
        case ReadOutcome::Complete:
            return "=complete";
        case ReadOutcome::Rejected:
            return "=rejected " + std::to_string(reader.statusCode()) +
                   (reader.head().rangeTotal() > 0
                        ? " of " + std::to_string(reader.head().rangeTotal())
                        : "");
        case ReadOutcome::Malformed:
            return malformedName(reader);
        case ReadOutcome::TooLarge:
            return "=too large";
        case ReadOutcome::Redirect:
            // Built from pointer and length, so it does not count on a NUL after the target.
            return "=redirect " + std::string(reader.redirectTarget(), reader.redirectLength());
        // An outcome without a case of its own gives no text, so what it stands for has to be
        // checked by the missing "=" entry.
        default:
            return "";
    }
}

// The expected pieces follow from the reader's buffer of 8024 bytes. A body of 20000 comes as
// 8024, 8024 and 3952; the short piece is handed over because the length is reached. In a chunked
// body a chunk's end also ends a piece, so chunks of 5 and 3 give two pieces although both would
// fit the buffer together. A chunk of 2710 hexadecimal, which is 10000 bytes, gives 8024 and 1976.
const std::vector<ReaderCase>& cases() {
    // The length event tells how the body is framed. A known length comes before the data; for a
    // range it counts the bytes of the answer, so 1000-1009/1010 gives 10. A chunked body reports
    // 0, once, ahead of the piece that ends its first chunk. A body that only the close ends
    // reports no length. A refused head gives its outcome alone, with neither length nor data. The
    // table is built on the first call, when the constants above are ready.
    static const std::vector<ReaderCase> all = {
        {"length", 0, true, kOk + "Content-Length: 5\r\n\r\nhello", End::Open,
         "length 5, data 5, =complete", "hello"},
        {"length 20000 in three pieces", 0, true,
         kOk + "Content-Length: 20000\r\n\r\n" + fillPattern(20000), End::Open,
         "length 20000, data 8024, data 8024, data 3952, =complete", fillPattern(20000)},
        {"field names without regard to case, no blank after the colon", 0, true,
         kOk + "content-LENGTH:5\r\n\r\nhello", End::Open, "length 5, data 5, =complete", "hello"},
        {"bytes after a complete body are not read", 0, true,
         kOk + "Content-Length: 2\r\n\r\nhiEXTRA", End::Open, "length 2, data 2, =complete", "hi"},
        {"status line without reason", 0, true, "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx",
         End::Open, "length 1, data 1, =complete", "x"},
        {"chunks of 5 and 3", 0, true, kChunked + "5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n", End::Open,
         "length 0, data 5, data 3, =complete", "helloabc"},
        {"chunk sizes 1a and 001a", 0, true,
         kChunked + "1a\r\n" + fillPattern(26) + "\r\n001a\r\n" + fillPattern(26) + "\r\n0\r\n\r\n",
         End::Open, "length 0, data 26, data 26, =complete", fillPattern(26) + fillPattern(26)},
        {"chunk size of 16 digits", 0, true, kChunked + "0000000000000003\r\nabc\r\n0\r\n\r\n",
         End::Open, "length 0, data 3, =complete", "abc"},
        {"chunk extension and blanks are skipped", 0, true,
         kChunked + "3 ;name=value\r\nabc\r\n0;last\r\n\r\n", End::Open,
         "length 0, data 3, =complete", "abc"},
        {"chunk larger than the buffer: length before the piece that ends it", 0, true,
         kChunked + "2710\r\n" + fillPattern(10000) + "\r\n0\r\n\r\n", End::Open,
         "data 8024, length 0, data 1976, =complete", fillPattern(10000)},
        {"coding name in another case", 0, true,
         kOk + "Transfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", End::Open,
         "length 0, data 3, =complete", "abc"},
        {"chunks beat Content-Length", 0, true,
         kOk + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         End::Open, "length 0, data 5, =complete", "hello"},
        {"range: length from Content-Range, not Content-Length", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Length: 99\r\nContent-Range: bytes "
         "1000-1009/1010\r\n\r\n0123456789",
         End::Open, "length 10, data 10, =complete", "0123456789"},
        {"range answered by 200: the whole body and its Content-Length", 3, true,
         kOk + "Content-Length: 5\r\n\r\nhello", End::Open, "length 5, data 5, =complete", "hello"},
        {"no length: the last piece comes at the peer's close", 0, true,
         kOk + "\r\n" + fillPattern(9000), End::Close, "data 8024, data 976, =complete",
         fillPattern(9000)},
        {"HTTP/1.0 without a length ends at the close", 0, true, "HTTP/1.0 200 OK\r\n\r\nold",
         End::Close, "data 3, =complete", "old"},
        {"nothing before the close: an empty body", 0, true, kOk + "Connection: close\r\n\r\n",
         End::Close, "=complete", ""},
        {"no length, but a reset: the bytes that came, never complete", 0, true,
         kOk + "Connection: close\r\n\r\ncut", End::Reset, "data 3", "cut"},
        {"close before the announced length: the bytes that came, never complete", 0, true,
         kOk + "Content-Length: 100\r\n\r\n0123456789", End::Close, "length 100, data 10",
         "0123456789"},
        {"close inside a chunk: its bytes, never complete", 0, true,
         kChunked + "5\r\nhello\r\na\r\nabc", End::Close, "length 0, data 5, data 3", "helloabc"},
        {"close inside the head: nothing", 0, true, kOk + "Content-Le", End::Close, "", ""},
        {"the same length in two fields and in a list", 0, true,
         kOk + "Content-Length: 5\r\ncontent-length:5 , 5\r\n\r\nhello", End::Open,
         "length 5, data 5, =complete", "hello"},
        {"two different Content-Length fields", 0, true,
         kOk + "Content-Length: 1000\r\nContent-Length: 500\r\n\r\n" + fillPattern(1000), End::Open,
         "=different lengths", ""},
        {"a list of different lengths", 0, true,
         kOk + "Content-Length: 500, 1000\r\n\r\n" + fillPattern(1000), End::Open,
         "=different lengths", ""},
        {"a list with an empty item", 0, true, kOk + "Content-Length: 5,,5\r\n\r\nhello", End::Open,
         "=bad length", ""},
        {"the longest length an int holds", 0, true, kOk + "Content-Length: 2147483647\r\n\r\nab",
         End::Close, "length 2147483647, data 2", "ab"},
        {"Content-Length 0: complete at once, stray bytes ignored", 0, true,
         kOk + "Content-Length: 0\r\n\r\nstray", End::Close, "length 0, =complete", ""},
        {"status 404", 0, true, "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", End::Close,
         "=rejected 404", ""},
        {"negative Content-Length", 0, true, kOk + "Content-Length: -5\r\n\r\nhello", End::Open,
         "=bad length", ""},
        {"Content-Length of 2 GiB", 0, true, kOk + "Content-Length: 2147483648\r\n\r\n", End::Open,
         "=too large", ""},
        {"Content-Length not a number", 0, true, kOk + "Content-Length: 5x\r\n\r\n", End::Open,
         "=bad length", ""},
        {"Content-Range total over an int", 1, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 1-2/99999999999\r\n\r\n", End::Open,
         "=too large", ""},
        // What is no HTTP/1.x head is refused as soon as it shows, without waiting for the close.
        {"garbage at the first byte", 0, true, std::string("\x00\xff garbage", 10), End::Open,
         "=not http", ""},
        {"an HTTP/0.9 answer: a body without a head", 0, true, "<html>hi</html>", End::Close,
         "=not http", ""},
        {"status line without code", 0, true, "HTTP/1.1\r\n\r\nbody", End::Open, "=not http", ""},
        {"status code not three digits", 0, true, "HTTP/1.1 2000 OK\r\n\r\n", End::Open,
         "=not http", ""},
        {"head longer than the buffer", 0, true, kOk + "X: " + std::string(9000, 'h'), End::Open,
         "=head too long", ""},
        // A line may end in LF alone, as HTTP/1.1 lets a recipient take it; a CR alone ends none.
        {"lines ended by LF alone", 0, true, "HTTP/1.1 200 OK\nContent-Length: 5\n\nhello",
         End::Open, "length 5, data 5, =complete", "hello"},
        {"one field line ended by LF alone", 0, true, kOk + "Content-Length: 5\nX: y\r\n\r\nhello",
         End::Open, "length 5, data 5, =complete", "hello"},
        {"CR LF lines, the empty line LF alone", 0, true, kOk + "Content-Length: 5\r\n\nhello",
         End::Open, "length 5, data 5, =complete", "hello"},
        {"LF lines, the empty line CR LF", 0, true, "HTTP/1.1 200 OK\nContent-Length: 5\n\r\nhello",
         End::Open, "length 5, data 5, =complete", "hello"},
        {"a body that begins with LF after a head of LF alone", 0, true,
         "HTTP/1.1 200 OK\nContent-Length: 3\n\n\nab", End::Open, "length 3, data 3, =complete",
         "\nab"},
        {"a body that begins with CR LF", 0, true, kOk + "Content-Length: 2\r\n\r\n\r\n", End::Open,
         "length 2, data 2, =complete", "\r\n"},
        {"chunks after a head of LF alone", 0, true,
         "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\r\nabc\r\n0\r\n\r\n", End::Open,
         "length 0, data 3, =complete", "abc"},
        {"an informational answer of LF alone before the 200", 0, true,
         "HTTP/1.1 100 Continue\n\nHTTP/1.1 200 OK\nContent-Length: 2\n\nhi", End::Open,
         "length 2, data 2, =complete", "hi"},
        {"a CR alone ends no line", 0, true, kOk + "Content-Length: 5\rX: y\r\n\r\nhello",
         End::Open, "=bad length", ""},
        {"garbage with LF line ends", 0, true, "HELLO\n\nhi", End::Open, "=not http", ""},
        // Informational answers come before the real one and are read past.
        {"100 Continue before the 200", 0, true,
         "HTTP/1.1 100 Continue\r\n\r\n" + kOk + "Content-Length: 5\r\n\r\nhello", End::Open,
         "length 5, data 5, =complete", "hello"},
        {"103 with fields and 100 before the 200", 0, true,
         "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n"
         "HTTP/1.1 100 Continue\r\n\r\n" +
             kOk + "Content-Length: 5\r\n\r\nhello",
         End::Open, "length 5, data 5, =complete", "hello"},
        {"an informational answer, then 404", 0, true,
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n", End::Open, "=rejected 404",
         ""},
        {"an informational answer, then garbage", 0, true, "HTTP/1.1 100 Continue\r\n\r\nxyz",
         End::Open, "=not http", ""},
        // Only the chunks are a coding the owner can take; anything else would reach it as it is.
        {"gzip under the chunks", 0, true,
         kOk + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", End::Open,
         "=coding gzip, chunked", ""},
        {"two coding fields make one list", 0, true,
         kOk + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n", End::Open,
         "=coding gzip, chunked", ""},
        {"identity", 0, true, kOk + "Transfer-Encoding: identity\r\n\r\nabc", End::Open,
         "=coding identity", ""},
        {"chunked with a blank after it", 0, true,
         kOk + "Transfer-Encoding: chunked \r\n\r\n3\r\nabc\r\n0\r\n\r\n", End::Open,
         "length 0, data 3, =complete", "abc"},
        // A 206 must be the rest of the file from the byte asked for, and only to a range.
        {"206 from byte 0 when 30000 was asked for", 30000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-99999/100000\r\n\r\n0123", End::Open,
         "=wrong range", ""},
        {"206 from a later byte than the one asked for", 30000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 31000-99999/100000\r\n\r\n", End::Open,
         "=wrong range", ""},
        {"206 ending before the last byte", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 1000-1004/1010\r\n\r\n01234", End::Open,
         "=wrong range", ""},
        {"206 without Content-Range", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Length: 2\r\n\r\nhi", End::Open, "=wrong range", ""},
        {"206 with a range of no bytes", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes */1010\r\n\r\n", End::Open, "=wrong range",
         ""},
        {"Content-Range total below the range start", 1000, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 1000-1009/999\r\n\r\n", End::Open,
         "=wrong range", ""},
        // A 416 says how long the resource is when its Content-Range is "bytes */TOTAL".
        {"416 with the resource's length", 30000, true,
         "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 5\r\n"
         "Content-Range: bytes */30000\r\n\r\nnope.",
         End::Open, "=rejected 416 of 30000", ""},
        {"416 with the range unit in another case, LF alone", 30000, true,
         "HTTP/1.1 416 Range Not Satisfiable\ncontent-range: Bytes */30000\n\n", End::Open,
         "=rejected 416 of 30000", ""},
        {"416 without Content-Range", 30000, true, "HTTP/1.1 416 Range Not Satisfiable\r\n\r\n",
         End::Open, "=rejected 416", ""},
        {"416 with a range of another form", 30000, true,
         "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes 0-9/30000\r\n\r\n", End::Open,
         "=rejected 416", ""},
        {"416 with a total that is no number", 30000, true,
         "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */3e4\r\n\r\n", End::Open,
         "=rejected 416", ""},
        {"416: its other fields frame only an error page", 30000, true,
         "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: x\r\nTransfer-Encoding: gzip\r\n"
         "Content-Range: bytes */30000\r\n\r\n",
         End::Open, "=rejected 416 of 30000", ""},
        {"another status's Content-Range is not read", 30000, true,
         "HTTP/1.1 404 Not Found\r\nContent-Range: bytes */30000\r\n\r\n", End::Open,
         "=rejected 404", ""},
        {"206 to a request without a range", 0, true,
         "HTTP/1.1 206 Partial\r\nContent-Range: bytes 500-999/1000\r\n\r\n" + fillPattern(500),
         End::Open, "=range not asked", ""},
        {"chunk size not hexadecimal", 0, true, kChunked + "zz\r\nhello\r\n", End::Open,
         "=malformed", ""},
        {"chunk size of 17 digits", 0, true, kChunked + "00000000000000003\r\nabc\r\n", End::Open,
         "=malformed", ""},
        {"chunk size over an int", 0, true, kChunked + "80000000\r\nabc\r\n", End::Open,
         "=too large", ""},
        {"chunk size line empty", 0, true, kChunked + "\r\nabc\r\n", End::Open, "=malformed", ""},
        {"chunk data not followed by CR LF", 0, true, kChunked + "3\r\nabcXY3\r\n", End::Open,
         "length 0, data 3, =malformed", "abc"},
        {"size line CR without LF", 0, true, kChunked + "3\rabc", End::Open, "=malformed", ""},
        {"interstitial page of a GET redirects", 0, true,
         kOk + "Content-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage, End::Open,
         "=redirect http://x/y?a=1", ""},
        {"interstitial test only when asked (POST)", 0, false,
         kOk + "Content-Length: " + std::to_string(kPage.size()) + "\r\n\r\n" + kPage, End::Open,
         "length " + std::to_string(kPage.size()) + ", data " + std::to_string(kPage.size()) +
             ", =complete",
         kPage},
        {"interstitial page without target: nothing, also not later", 0, true,
         kChunked + "20\r\n<onevent type=\"onenterforward\">!\r\n5\r\nhello\r\n0\r\n\r\n",
         End::Open, "", ""},
        {"interstitial mark is case-sensitive", 0, true,
         kOk + "Content-Length: 31\r\n\r\n<ONEVENT type=\"onenterforward\">", End::Open,
         "length 31, data 31, =complete", "<ONEVENT type=\"onenterforward\">"},
    };
    return all;
}

// Feeds the response in pieces of the given sizes (the last size repeats) and records what the
// owner sees.
void feed(const ReaderCase& c, const std::vector<int>& sizes, HttpEventLog& log) {
    // A new reader for each run, so nothing left from one split or case can influence the next.
    HttpResponseReader reader;
    reader.setHandler(&HttpEventLog::callback, &log);
    // Must come before the first receive, as it tells the reader what the request asked for.
    reader.reset(c.rangeStart, c.checkPage);
    ReadOutcome outcome = ReadOutcome::Pending;
    size_t at = 0;
    // Stops at the first outcome other than Pending, as an owner would. Bytes behind a finished or
    // refused response are then not handed over, unless they were in the same piece; the cases
    // with stray bytes cover that when fed whole.
    for (size_t i = 0; at < c.response.size() && outcome == ReadOutcome::Pending; ++i) {
        // The index is held at the last entry, so a list of one size serves for the whole
        // response, and no piece reaches beyond the end. With the list {1} each call gets a single
        // byte.
        size_t n = std::min<size_t>(sizes[std::min(i, sizes.size() - 1)], c.response.size() - at);
        outcome = reader.receive(reinterpret_cast<const unsigned char*>(c.response.data()) + at,
                                 static_cast<int>(n));
        at += n;
    }
    // The close matters only to a response that is still unfinished. With End::Open it is not
    // reported, so a refusal expected there must have come from the bytes alone.
    if (outcome == ReadOutcome::Pending && c.end != End::Open) {
        // True means an orderly close, which completes a body without a length. False means a
        // reset, after which the same bytes must not count as complete.
        outcome = reader.peerClosed(c.end == End::Close);
    }
    // While the reader still waits for more, no outcome is added. A case whose events end without
    // an "=" entry says that the response was neither finished nor refused.
    if (outcome != ReadOutcome::Pending) {
        log.add(outcomeName(outcome, reader));
    }
}

// Every case three ways: all at once, one byte per call, and random splits.
TEST(HttpResponseReaderTest, EveryCaseWholeByteByByteAndInRandomPieces) {
    // The fixed seed makes the splits the same on each run, so a failure named "random 2" can be
    // repeated.
    std::mt19937 random(5);
    for (const ReaderCase& c : cases()) {
        // 1 << 30 is longer than any response in the table, so that split is a single call. Byte
        // by byte puts a boundary at each place where one can be: within a CR LF, a chunk size or
        // the mark of the interstitial page.
        std::vector<std::pair<std::string, std::vector<int>>> splits = {{"whole", {1 << 30}},
                                                                        {"byte by byte", {1}}};
        for (int round = 0; round < 4; ++round) {
            std::vector<int> sizes;
            for (int i = 0; i < 64; ++i) {
                // Up to 64 small pieces of 1 to 40 bytes cut the head and the chunk lines at
                // varying places; together they cover at most 2560 bytes.
                sizes.push_back(1 + static_cast<int>(random() % 40));
            }
            // As the last entry this size repeats for the rest of the response. It can be larger
            // than the reader's buffer, so one call may have to deliver more than one piece.
            sizes.push_back(1 + static_cast<int>(random() % 9000));
            splits.push_back({"random " + std::to_string(round), sizes});
        }
        for (const auto& split : splits) {
            HttpEventLog log;
            feed(c, split.second, log);
            // The same text is expected from each split because the reader collects bytes in its
            // own buffer and does not pass on what a call brought. Even byte by byte, 20000 bytes
            // must come out as three pieces. The split's name in the message tells which one
            // failed.
            EXPECT_EQ(c.events, log.events()) << c.name << " (" << split.first << ")";
            EXPECT_EQ(c.body, log.body()) << c.name << " (" << split.first << ")";
        }
    }
}

// A body that only the close or its chunks end may grow past what an int counts: it ends too
// large at the piece that would pass 2 GiB, after every piece below it.
TEST(HttpResponseReaderTest, BodyGrowingPastTwoGibEndsTooLarge) {
    // With pieces of 8024 bytes this is 267632, or 2147479168 bytes in whole pieces, with 4479
    // left over below INT_MAX.
    const long long wholePieces = INT_MAX / HttpResponseReader::kBufferSize;
    struct Case {
        const char* name;
        std::string head;  // then INT_MAX body bytes, then the tail
        std::string tail;
        // What the owner has received when the reader gives up. For the body ended by the close,
        // the 4479 bytes left over are still in the buffer, and the tail fills a piece that would
        // pass the limit, so they are not delivered. For the chunked body the end of the first
        // chunk brings out its last bytes, so the count is exactly INT_MAX.
        long long delivered;
    } cases[] = {
        {"ended by the close", kOk + "\r\n", std::string(HttpResponseReader::kBufferSize, 'z'),
         wholePieces * HttpResponseReader::kBufferSize},
        {"chunked", kChunked + "7fffffff\r\n", "\r\n1\r\nz\r\n0\r\n\r\n", INT_MAX},
    };
    for (const Case& c : cases) {
        HttpResponseReader reader;
        long long delivered = 0;
        // A lambda without captures converts to the plain function pointer the handler needs, so
        // the counter travels as the context pointer. It is a long long, as an int could not show
        // a count that went too far.
        reader.setHandler(
            [](void* total, net::HTTPNOTIFY event, void* param) {
                if (event == net::HTTP_NOTIFY_DATA) {
                    *static_cast<long long*>(total) += static_cast<net::HTTP_PIECE*>(param)->len;
                }
            },
            &delivered);
        reader.reset(0, false);
        auto bytes = [](const std::string& text) {
            return reinterpret_cast<const unsigned char*>(text.data());
        };
        ReadOutcome outcome = reader.receive(bytes(c.head), static_cast<int>(c.head.size()));
        // One block of 1 MiB is sent again and again, so the test needs no 2 GiB of memory.
        // INT_MAX is one byte less than 2048 such blocks, which makes 2048 calls, the last of them
        // one byte short.
        const std::string block(1 << 20, 'z');
        for (long long left = INT_MAX; left > 0 && outcome == ReadOutcome::Pending;) {
            int n = static_cast<int>(std::min<long long>(left, block.size()));
            outcome = reader.receive(bytes(block), n);
            left -= n;
        }
        // INT_MAX bytes are still allowed; only the tail may tip the outcome.
        EXPECT_EQ(ReadOutcome::Pending, outcome) << c.name;
        outcome = reader.receive(bytes(c.tail), static_cast<int>(c.tail.size()));
        EXPECT_EQ(ReadOutcome::TooLarge, outcome) << c.name;
        EXPECT_EQ(c.delivered, delivered) << c.name;
    }
}

// An owner may start a new response from within an event. The receive call that is still running
// must then drop the rest of its bytes: read on as the old body they would give a second data
// event, and read as a new head they would be refused.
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
    // Both chunks and the end arrive in one call, so there are bytes left over at the moment the
    // first data event resets the reader.
    std::string response = kChunked + "1\r\na\r\n1\r\nb\r\n0\r\n\r\n";
    // Pending, not Complete: the reader now waits for the response it was reset for.
    EXPECT_EQ(ReadOutcome::Pending,
              reader.receive(reinterpret_cast<const unsigned char*>(response.data()),
                             static_cast<int>(response.size())));
    EXPECT_EQ("length 0, data 1", log.events());
}

struct HexCase {
    const char* text;
    int value;
};

// Digits are read in either case after an optional 0x, up to the first character that is not one:
// "1ag" gives 1 * 16 + 10 = 26. Text without a digit gives 0, so a caller cannot tell it from a
// real zero.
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
    // 7fffffff is the largest int, and one more gives -1 in place of a wrapped number. The limit
    // is on the value and not on the number of digits: 24 zeros before a 1 still give 1.
    for (const HexCase& c : cases) {
        EXPECT_EQ(c.value, net::hexStrToInt(c.text)) << '"' << c.text << '"';
    }
}

}  // namespace
