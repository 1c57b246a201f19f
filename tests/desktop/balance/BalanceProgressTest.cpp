/*
 * Checks the progress text of a balance run, first the formatting of a single status and then the
 * stream output of a whole run, once as plain lines and once as a terminal bar. The stream tests
 * pass the elapsed seconds as arguments instead of sleeping, write to a temporary file, and read
 * it back only after the final call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop/balance/BalanceProgress.h"

namespace {

TEST(BalanceProgressTest, SaysHowFarHowFastAndHowLongToGo) {
    struct Case {
        long done, failed, total;
        double seconds;
        int bar;
        const char* expected;
    };
    // In the second row 10 plays in 2 s make 5.0 plays/s, the 30 left take 6 s, and a quarter of
    // the 8 cells is filled. No elapsed time means no rate, and a bar width of 0 leaves out the
    // brackets.
    const Case cases[] = {
        {0, 0, 40, 0, 8, "[--------] 0/40 plays"},
        {10, 0, 40, 2, 8, "[##------] 10/40 plays, 5.0 plays/s, 6 s left"},
        {40, 1, 40, 4, 8, "[########] 40/40 plays, 10.0 plays/s, 0 s left, 1 failed"},
        {30, 0, 40, 3, 0, "30/40 plays, 10.0 plays/s, 1 s left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BalanceProgress::describe(c.done, c.failed, c.total, c.seconds, c.bar),
                  c.expected);
    }
}

std::string written(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

TEST(BalanceProgressTest, PlainOutputHasALineAtEachTenthAndNotesOnLinesOfTheirOwn) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    BalanceProgress progress(20, out, false);
    for (long done = 0; done < 20; ++done) {
        progress.update(done, 0, 1.0);
    }
    progress.note("poprush: balance: something failed");
    progress.finish(20, 1, 2.0);
    std::string text = written(out);
    std::fclose(out);
    int lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    // A tenth of 20 plays is 2, so the updates at 2, 4 and on to 18 give nine lines; the note and
    // the finish add one each.
    EXPECT_EQ(lines, 9 + 1 + 1) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << "no bar outside a terminal";
    EXPECT_NE(text.find("poprush: balance 2/20 plays"), std::string::npos) << text;
    EXPECT_NE(text.find("20/20 plays, 10.0 plays/s, 0 s left, 1 failed\n"), std::string::npos)
        << text;
}

TEST(BalanceProgressTest, ATerminalGetsOneBarRedrawnInPlace) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    BalanceProgress progress(20, out, true);
    progress.update(1, 0, 0.01);
    progress.update(2, 0, 0.02);  // too soon to redraw
    progress.update(3, 0, 0.2);
    progress.finish(20, 0, 1.0);
    std::string text = written(out);
    std::fclose(out);
    // A reverse search limited to position 0 can only match at the start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("\rpoprush: balance [", 0), 0u) << text;
    EXPECT_EQ(text.find("2/20"), std::string::npos) << text;
    EXPECT_NE(text.find("3/20"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, redrawn";
}

}  // namespace
