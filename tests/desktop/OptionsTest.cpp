/*
 * Checks how Options::parse fills an Options from a command line, which arguments and combinations
 * it refuses, and what its error then names. The tests that parse go through the helper below,
 * which adds the program's name, and they give each command line a new Options so that no value is
 * left from the one before. Refusals are kept in tables of arguments and the text the error must
 * contain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Options.h"

namespace {

// The list is taken by value, so the insertion leaves the caller's table alone. As in main, the
// first entry is the program's name, so {"--frames", "120"} is passed with a count of 3. The array
// has no null pointer at its end; the count alone tells where it stops.
bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    args.insert(args.begin(), "poprush");
    return Options::parse(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(OptionsTest, ReadsEveryOption) {
    Options o;
    std::string error;
    // Options with and without a value are mixed, so a flag that swallowed the next word, or a
    // value left unread, would upset what follows it.
    ASSERT_TRUE(parse({"--headless",   "--frames",   "120",
                       "--script",     "s.txt",      "--screenshot-dir",
                       "shots",        "--every",    "30",
                       "--bot",        "--data-dir", "data",
                       "--seed-time",  "1000",       "--size",
                       "360x600",      "--hold",     "--trace-input",
                       "--assets-dir", "a",          "--page-steps",
                       "--record",     "taps.txt",   "--report-first-frame"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless && o.bot && o.hold && o.traceInput && o.pageSteps && o.reportFirstFrame);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.recordPath, "taps.txt");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.every, 30);
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.seedTime, 1000);
    // The size is split at the "x", width first.
    EXPECT_EQ(o.canvasSize, engine::Size(360, 600));
    EXPECT_FALSE(o.help);
}

TEST(OptionsTest, DefaultsRunAWindowUntilItCloses) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    // The frame count and the seed time test as false until they are given, which is how a run
    // without them is told apart.
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seedTime);
    EXPECT_EQ(o.canvasSize, engine::Size(480, 800));
}

TEST(OptionsTest, BadArgumentsAreNamedInTheError) {
    struct Case {
        std::vector<const char*> args;
        const char* named;
    };
    // "12x" shows that a number has to use up the whole word, since reading only its leading
    // digits would accept 12. The third case ends before the value, and the last is a word without
    // dashes, which is refused like an unknown option.
    const Case cases[] = {
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--every", "-3"}, "--every"},
        {{"--seed-time", "soon"}, "--seed-time"},
        {{"--size", "360"}, "--size"},
        {{"--size", "0x600"}, "--size"},
        {{"--script", ""}, "--script"},
        {{"--record", ""}, "--record"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"headless"}, "headless"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(OptionsTest, ReadsTheBotsAndTheBalanceOptions) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert.
        void (*check)(const Options&);
    };
    const Case cases[] = {
        {"a level without drawing",
         {"--no-draw", "--bot", "--policy", "player", "--mode", "2", "--level", "30"},
         [](const Options& o) {
             // The command line has no --headless: --no-draw switches it on by itself.
             EXPECT_TRUE(o.noDraw && o.headless && o.bot);
             EXPECT_EQ(o.policy, "player");
             EXPECT_EQ(o.mode, 2);
             EXPECT_EQ(o.level, 30);
         }},
        {"a balance run with its defaults",
         {"--balance"},
         [](const Options& o) {
             EXPECT_TRUE(o.balance);
             // These stay unset rather than take a default, so a run that was not narrowed can be
             // told from one that was. The number of plays, the folder and the time limit below do
             // have defaults.
             EXPECT_FALSE(o.policy || o.mode || o.jobs);
             EXPECT_EQ(o.plays, 20);
             EXPECT_EQ(o.outDir, "balance");
             EXPECT_EQ(o.playTimeout, 30);
         }},
        {"a narrowed balance run",
         {"--balance", "--mode", "3", "--policy", "greedy", "--plays", "5", "--jobs", "2", "--out",
          "b", "--play-timeout", "4"},
         [](const Options& o) {
             EXPECT_EQ(o.mode, 3);
             // A balance run accepts a mode without a level, while outside a balance run the same
             // --mode alone is refused for want of --level.
             EXPECT_FALSE(o.level);
             EXPECT_EQ(o.policy, "greedy");
             EXPECT_EQ(o.plays, 5);
             EXPECT_EQ(o.jobs, 2);
             EXPECT_EQ(o.outDir, "b");
             EXPECT_EQ(o.playTimeout, 4);
         }},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << c.name << ": " << error;
        // The checks sit in lambdas and would report only their own lines; the trace adds the name
        // of the case.
        SCOPED_TRACE(c.name);
        c.check(o);
    }
}

TEST(OptionsTest, OptionsThatDoNotGoTogetherAreRefused) {
    struct Case {
        std::vector<const char*> args;
        const char* named;
    };
    // The text looked for is not always on the command line. When an option lacks its partner, the
    // error names the partner: --policy alone asks for --bot, --mode for --level and --plays for
    // --balance. The level limit belongs to the mode: 21 is refused in mode 1, while mode 2 takes
    // level 30 in the test above.
    const Case cases[] = {
        {{"--policy", "random"}, "--policy"},
        {{"--policy", "player"}, "--bot"},
        {{"--mode", "4", "--level", "1"}, "--mode"},
        {{"--mode", "1", "--level", "21"}, "no level 21"},
        {{"--mode", "1"}, "--level"},
        {{"--level", "3"}, "--mode"},
        {{"--no-draw", "--screenshot-dir", "s"}, "--screenshot-dir"},
        {{"--balance", "--bot"}, "--bot"},
        {{"--balance", "--script", "s.txt"}, "--script"},
        {{"--balance", "--data-dir", "d"}, "--data-dir"},
        {{"--balance", "--plays", "0"}, "--plays"},
        {{"--balance", "--jobs", "0"}, "--jobs"},
        {{"--plays", "3"}, "--balance"},
        {{"--out", "b"}, "--balance"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(OptionsTest, HelpNamesEveryOption) {
    std::string usage = Options::usage();
    // The list is kept by hand, so a new option is checked here only once its name is added. The
    // search finds a name anywhere in the text and leaves the order and wording of the help free.
    for (const char* option :
         {"--headless",    "--frames",     "--script",     "--screenshot-dir", "--every",
          "--bot",         "--data-dir",   "--seed-time",  "--size",           "--hold",
          "--trace-input", "--assets-dir", "--page-steps", "--record",         "--help",
          "--no-draw",     "--policy",     "--mode",       "--level",          "--balance",
          "--plays",       "--jobs",       "--out",        "--play-timeout"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
