/*
 * Captures log lines through a replaceable sink and checks their timestamp, their conversion from
 * GB2312 to UTF-8, the cut at the buffer's end, and logging from several threads. The fixture
 * installs the sink before each test and puts the previous one back afterwards.
 */
#include "net/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sink runs on the logging thread, so appends from several threads need this lock.
std::mutex g_linesLock;
std::vector<std::string> g_lines;

void captureLine(const char* line) {
    std::lock_guard<std::mutex> guard(g_linesLock);
    g_lines.emplace_back(line);
}

constexpr size_t kStampLength = 20;  // "YYYY-MM-DD hh:mm:ss "

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        m_previous = net::setLogSink(&captureLine);
    }
    void TearDown() override { net::setLogSink(m_previous); }

    // The only captured line without its timestamp.
    static std::string message() {
        // EXPECT does not stop the function, hence the check for an empty list before element 0 is
        // read.
        EXPECT_EQ(g_lines.size(), 1u);
        return g_lines.empty() ? std::string() : g_lines[0].substr(kStampLength);
    }

private:
    net::LogSink m_previous = nullptr;
};

TEST_F(LogTest, LineIsTimestampedAndFormatted) {
    net::LOG_INFO("connect %s:%d", "127.0.0.1", 8080);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_THAT(g_lines[0],
                ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                        "connect 127\\.0\\.0\\.1:8080"));
}

TEST_F(LogTest, Gb2312TextArrivesAsUtf8) {
    net::LOG_INFO("\xBD\xE2\xCE\xF6\xD3\xF2\xC3\xFB...%s", "host");  // 解析域名...%s
    EXPECT_EQ(message(), "\xE8\xA7\xA3\xE6\x9E\x90\xE5\x9F\x9F\xE5\x90\x8D...host");
}

TEST_F(LogTest, LongLineIsCutToTheBuffer) {
    std::string ascii(2000, 'x');
    net::LOG_INFO("%s", ascii.c_str());
    // A line holds 511 bytes, so 511 - 20 = 491 remain for the message.
    EXPECT_EQ(message(), std::string(511 - kStampLength, 'x'));
}

TEST_F(LogTest, CutThroughATwoByteCharacterDropsItsFirstHalf) {
    // The line buffer ends right after the lead byte of the last character.
    std::string text(510 - kStampLength, 'a');
    // The stamp and the text fill 20 + 490 = 510 bytes, so byte 511 is the lone lead byte C4,
    // which has to go.
    net::LOG_INFO("%s\xC4\xE3\xC4\xE3", text.c_str());  // 你你
    EXPECT_EQ(message(), text);
}

TEST_F(LogTest, ConvertedLineIsCutAtACharacterToFitItsBuffer) {
    // 245 two-byte characters fit the line buffer; their UTF-8 form does not.
    std::string chinese;
    for (int i = 0; i < 300; ++i) {
        chinese += "\xC4\xE3";
    }
    net::LOG_INFO("%s", chinese.c_str());
    std::string expected;
    // Each character takes 3 bytes in UTF-8: 491 / 3 = 163 characters use 489 bytes, and the last
    // 2 stay unused.
    for (size_t i = 0; i < (511 - kStampLength) / 3; ++i) {
        expected += "\xE4\xBD\xA0";
    }
    EXPECT_EQ(message(), expected);
}

TEST_F(LogTest, ManyThreadsLogWholeLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                net::LOG_INFO("thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // After the joins no other thread appends, so the list is read without the lock.
    ASSERT_EQ(g_lines.size(), 400u);
    for (const std::string& line : g_lines) {
        EXPECT_THAT(line.substr(kStampLength), ::testing::MatchesRegex("thread [0-3] line [0-9]+"));
    }
}

}  // namespace
