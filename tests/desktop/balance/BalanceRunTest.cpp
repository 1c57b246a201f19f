#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/ChildProcess.h"
#include "tests/harness/TempDataDir.h"

using desktoptest::readFile;
using desktoptest::runPoprush;

namespace {

namespace fs = std::filesystem;

// A newline at the end of the text adds no empty last line, which the row counts in the tests rely
// on.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The row a single run printed after the CSV header, or "".
std::string printedRow(const std::string& output) {
    std::vector<std::string> lines = linesOf(output);
    // The bound stops one short of the end, so a header that is the last line gives "" instead of
    // a read past the vector.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("mode,level,bot,seed,", 0) == 0) {
            return lines[i + 1];
        }
    }
    return "";
}

/// The fields of a CSV line.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // An empty field between two commas is kept, but nothing is added after a trailing comma, so
    // such a line would come out one field short.
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

TEST(BalanceRunTest, ASeedGivesTheSameRowInABalanceRunAndInASingleRun) {
    harness::TempDataDir dir;
    std::string output;
    ASSERT_EQ(runPoprush({"--balance", "--mode", "2", "--level", "7", "--plays", "3", "--jobs", "1",
                          "--out", dir.file("out")},
                         output),
              0)
        << output;
    std::vector<std::string> rows = linesOf(readFile(dir.file("out/plays.csv")));
    ASSERT_EQ(rows.size(), 7u) << "a header and three plays by each bot";
    // The last play of each bot comes after others in the same worker.
    for (const std::string& row : {rows[3], rows[6]}) {
        std::vector<std::string> f = fieldsOf(row);
        ASSERT_EQ(f.size(), 13u) << row;
        SCOPED_TRACE(row);
        ASSERT_EQ(runPoprush({"--headless", "--no-draw", "--bot", "--policy", f[2], "--mode", f[0],
                              "--level", f[1], "--seed-time", f[3], "--data-dir",
                              dir.file("single-" + f[2])},
                             output),
                  0)
            << output;
        EXPECT_EQ(printedRow(output), row);
    }
}

TEST(BalanceRunTest, DrawingOrNotThePlayIsTheSame) {
    harness::TempDataDir dir;
    std::vector<std::string> rows;
    // A small picture is as good a test of drawing, and quicker.
    const std::vector<std::vector<std::string>> runs = {{"--headless", "--size", "48x80"},
                                                        {"--no-draw"}};
    for (const std::vector<std::string>& run : runs) {
        std::vector<std::string> args = run;
        // The first option of each run also names its data directory, so neither run starts from
        // progress saved by the other.
        args.insert(args.end(), {"--bot", "--policy", "player", "--mode", "1", "--level", "3",
                                 "--seed-time", "77", "--data-dir", dir.file(run[0])});
        std::string output;
        ASSERT_EQ(runPoprush(args, output), 0) << output;
        rows.push_back(printedRow(output));
    }
    // Two runs that printed no row would both give "" and compare equal, so that case is ruled out
    // first.
    EXPECT_FALSE(rows[0].empty());
    EXPECT_EQ(rows[0], rows[1]);
}

TEST(BalanceRunTest, NoDrawStepsScriptsAndCountedFrames) {
    harness::TempDataDir dir;
    std::ofstream(dir.file("taps.txt")) << "60 tap 240 400\n120 tap 240 400\n";
    std::string output;
    // The first run is given no frame count and still has to exit with 0 after its script; the
    // second has a bot and ends by its count of 600 frames.
    EXPECT_EQ(
        runPoprush({"--no-draw", "--script", dir.file("taps.txt"), "--data-dir", dir.file("a")},
                   output),
        0)
        << output;
    EXPECT_EQ(
        runPoprush({"--no-draw", "--bot", "--frames", "600", "--data-dir", dir.file("b")}, output),
        0)
        << output;
    EXPECT_TRUE(fs::is_regular_file(dir.file("b/UserDefault.xml"))) << "the game ran";
}

TEST(BalanceRunTest, AnyNumberOfWorkersWritesTheSameTablesInTheSameOrder) {
    harness::TempDataDir dir;
    for (const char* jobs : {"1", "8"}) {
        std::string output;
        ASSERT_EQ(runPoprush({"--balance", "--mode", "1", "--plays", "2", "--jobs", jobs, "--out",
                              dir.file(std::string("jobs") + jobs)},
                             output),
                  0)
            << output;
    }
    for (const char* table : {"plays.csv", "levels.csv"}) {
        std::string one = readFile(dir.file(std::string("jobs1/") + table));
        EXPECT_FALSE(one.empty()) << table;
        EXPECT_EQ(one, readFile(dir.file(std::string("jobs8/") + table))) << table;
    }
    std::vector<std::string> rows = linesOf(readFile(dir.file("jobs1/plays.csv")));
    // 20 levels, two bots and 2 plays each make 80 rows after the header. Within a level both
    // plays of the greedy bot come before those of the player bot, so rows 1 and 3 are each bot's
    // first play, and they share a seed.
    ASSERT_EQ(rows.size(), 1u + 20 * 2 * 2);
    EXPECT_EQ(rows[1].substr(0, 24), "1,1,greedy,10100000,3000");
    EXPECT_EQ(rows[3].substr(0, 19), "1,1,player,10100000");
    EXPECT_EQ(rows.back().substr(0, 20), "1,20,player,12000001");
    EXPECT_EQ(linesOf(readFile(dir.file("jobs1/levels.csv"))).size(), 1u + 20 * 2);
}

/// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the directories named by a number are processes; /proc holds other entries too.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // The parent's id is the fourth field, after the name in parentheses.
        std::string stat = readFile(entry.path().string() + "/stat");
        // The name may itself contain parentheses or spaces, so the search is for the last closing
        // one. In "42 (a) b) S 7" the text after it, past one space, is "S 7": the state, then the
        // parent 7. Text with no parenthesis, as when nothing could be read, is skipped.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            children.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

// One worker is made to crash and another to hang, both by signals from outside; the run
// reports the play each held and makes every other play.
TEST(BalanceRunTest, ACrashedAndAHungPlayAreReportedAndTheRunGoesOn) {
    harness::TempDataDir dir;
    // A session of its own: a stopped worker in a process group that the test's
    // surroundings leave orphaned would get the kernel's hang-up and go on.
    desktoptest::ChildProcess run(
        {"setsid", POPRUSH_EXE, "--balance", "--mode", "3", "--plays", "3", "--jobs", "3",
         "--play-timeout", "2", "--out", dir.file("out")},
        {}, {}, dir.file("run.log"));
    ASSERT_TRUE(run.isStarted());
    std::vector<pid_t> workers;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workers.size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        workers = childrenOf(run.getPid());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(workers.size(), 3u) << readFile(dir.file("run.log"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // each well into its plays
    ::kill(workers[0], SIGSEGV);
    ::kill(workers[1], SIGSTOP);

    EXPECT_EQ(run.wait(120), 1) << "the exit status says that plays failed";
    const std::string log = readFile(dir.file("run.log"));
    // A sanitizer's handler may end the worker with a status of its own rather than the signal.
    EXPECT_NE(log.find("crashed: its worker "), std::string::npos) << log;
    EXPECT_NE(log.find("hung: no result after 2 s"), std::string::npos) << log;
    EXPECT_NE(log.find("replay it with: poprush --headless --no-draw --bot --policy"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(2 failed)"), std::string::npos) << log;
    std::vector<std::string> rows = linesOf(readFile(dir.file("out/plays.csv")));
    EXPECT_EQ(rows.size(), 1u + 40 * 2 * 3 - 2) << "every play but the two";
    // The plays named as failed are the ones missing from the table.
    for (const std::string& line : linesOf(log)) {
        size_t at = line.find("bot ");
        if (line.find(": play mode 3 level ") == std::string::npos || at == std::string::npos) {
            continue;
        }
        std::istringstream named(line.substr(line.find("level ") + 6));
        std::string level, botWord, bot, seedWord, seed;
        named >> level >> botWord >> bot >> seedWord >> seed;
        const std::string row = "3," + level + "," + bot + "," + seed + ",";
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](const std::string& r) {
            return r.rfind(row, 0) == 0;
        })) << row;
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The report's tables in docs/balance are the game's plays today: a change to the rules, the
// level table or the bots that moves any play must make them again (scripts/balance-report).
TEST(BalanceRunTest, TheCommittedTablesAreWhatTheGamePlaysToday) {
    if (kSanitized) {
        GTEST_SKIP() << "the whole run takes minutes under a sanitizer; the plain build checks it";
    }
    harness::TempDataDir dir;
    std::string output;
    ASSERT_EQ(runPoprush({"--balance", "--jobs", "4", "--out", dir.file("now")}, output), 0)
        << output;
    for (const char* table : {"plays.csv", "levels.csv"}) {
        const std::vector<std::string> committed =
            linesOf(readFile(std::string(POPRUSH_SOURCE_DIR "/docs/balance/") + table));
        const std::vector<std::string> played = linesOf(readFile(dir.file("now/") + table));
        ASSERT_EQ(committed.size(), played.size()) << table;
        for (size_t i = 0; i < played.size(); ++i) {
            ASSERT_EQ(committed[i], played[i])
                << table << " line " << i + 1 << ": run scripts/balance-report to make it again";
        }
    }
}

}  // namespace
