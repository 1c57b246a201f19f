/*
 * Checks when a log line is written and where it goes, using a capture object or Google Test's
 * capture of standard error. The on/off switch, the sink and the memory of lines already written
 * outlast a single call, so the tests turn logging back on and remove their sink.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/LogCapture.h"

namespace engine {
namespace {

TEST(LogTest, LogOnceWritesEachLineAtItsFirstUseOnly) {
    harness::LogCapture log;
    for (int use = 0; use < 3; ++use) {
        // Both calls share one format string, so a line must be remembered by its finished text.
        // Remembered by format, the second file would go unreported.
        logOnce("cannot find \"%s\"", "img/all.plist");
        logOnce("cannot find \"%s\"", "fonts/digital.png");
        // Qualified because the local capture named log hides the function.
        engine::log("ROW-->%d", 3);
    }
    EXPECT_EQ(log.countContaining("img/all.plist"), 1);
    EXPECT_EQ(log.countContaining("fonts/digital.png"), 1);
    EXPECT_EQ(log.countContaining("ROW-->3"), 3) << "plain lines are written every time";

    // Forgetting makes the same text count as new, which brings the total to 1 + 1 = 2.
    forgetLoggedLines();
    logOnce("cannot find \"%s\"", "img/all.plist");
    EXPECT_EQ(log.countContaining("img/all.plist"), 2);
}

TEST(LogTest, ALogTurnedOffWritesNothingAndRemembersNothing) {
    harness::LogCapture log;
    setLogEnabled(false);
    engine::log("plain");
    logOnce("once");
    setLogEnabled(true);
    EXPECT_TRUE(log.lines().empty());
    logOnce("once");
    EXPECT_EQ(log.countContaining("once"), 1) << "a line dropped while off is not remembered";
}

TEST(LogTest, ASinkOfItsOwnKeepsLinesOffStandardError) {
    std::vector<std::string> sunk;
    auto keep = [&sunk](const std::string& line) { sunk.push_back(line); };
    struct Case {
        bool alsoStandardError;
        const char* expectedOnStandardError;
    };
    for (const Case& c : {Case{true, "shared\n"}, Case{false, ""}}) {
        setLogSink(keep, c.alsoStandardError);
        testing::internal::CaptureStderr();
        engine::log("shared");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expectedOnStandardError);
        // An empty function removes the sink, so the next case starts without one.
        setLogSink({});
    }
    // The sink gets one line per case in both modes, without the newline that standard error
    // receives.
    EXPECT_EQ(sunk, (std::vector<std::string>{"shared", "shared"}));
    testing::internal::CaptureStderr();
    engine::log("back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "back\n") << "without a sink, stderr again";
}

}  // namespace
}  // namespace engine
