/*
 * Makes tables with the game's own balance run, hands them to the Python script through the shell,
 * then inspects the files left in a temporary directory. The steps depend on each other, so a
 * failed run or script ends the test before any chart or page is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/desktop/ChildProcess.h"
#include "tests/harness/TempDataDir.h"

using desktoptest::readFile;
using desktoptest::runPoprush;

namespace {

namespace fs = std::filesystem;

// The report's script on the tables of a small balance run: every chart and a page that
// shows them and names the levels that stand out.
TEST(BalanceReportTest, TheScriptDrawsEveryChartAndThePageFromTheTables) {
    // Probes the same interpreter that runs the script below, so a matplotlib installed for
    // another Python does not count.
    if (std::system("/usr/bin/python3 -c 'import matplotlib' 2>/dev/null") != 0) {
        GTEST_SKIP() << "no python3-matplotlib (scripts/install-deps test installs it)";
    }
    harness::TempDataDir dir;
    std::string output;
    ASSERT_EQ(
        runPoprush({"--balance", "--mode", "1", "--plays", "2", "--out", dir.file("t")}, output), 0)
        << output;
    const std::string command = "/usr/bin/python3 " POPRUSH_SOURCE_DIR
                                "/tools/balance_report.py '" +
                                dir.file("t") + "' '" + dir.file("page.md") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* chart : {"mode1-score.png", "mode1-results.png", "mode1-dead.png"}) {
        EXPECT_GT(fs::file_size(dir.file(std::string("t/") + chart)), 10000u) << chart;
    }
    const std::string page = readFile(dir.file("page.md"));
    // The link is relative to the page, which lies beside the table directory t.
    EXPECT_NE(page.find("](t/mode1-score.png)"), std::string::npos) << page;
    // 20 levels of mode 1, times two bots, times two plays.
    EXPECT_NE(page.find("80 plays in all"), std::string::npos) << page;
    EXPECT_NE(page.find("- mode 1 level 1: 3 colours, target 3000: the player-like bot gets "
                        "three stars in 100%"),
              std::string::npos)
        << page;
}

}  // namespace
