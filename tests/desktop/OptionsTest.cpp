#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace {

bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    args.insert(args.begin(), "poprush");
    return Options::parse(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(OptionsTest, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse(
        {"--headless",   "--frames", "120",          "--script", "s.txt",      "--screenshot-dir",
         "shots",        "--every",  "30",           "--bot",    "--data-dir", "data",
         "--seed-time",  "1000",     "--size",       "360x600",  "--hold",     "--trace-input",
         "--assets-dir", "a",        "--page-steps", "--record", "taps.txt"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless && o.bot && o.hold && o.traceInput && o.pageSteps);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.recordPath, "taps.txt");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.every, 30);
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.seedTime, 1000);
    EXPECT_EQ(o.headlessSize, engine::Size(360, 600));
    EXPECT_FALSE(o.help);
}

TEST(OptionsTest, DefaultsRunAWindowUntilItCloses) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seedTime);
    EXPECT_EQ(o.headlessSize, engine::Size(480, 800));
}

TEST(OptionsTest, BadArgumentsAreNamedInTheError) {
    struct Case {
        std::vector<const char*> args;
        const char* named;
    };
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

TEST(OptionsTest, HelpNamesEveryOption) {
    std::string usage = Options::usage();
    for (const char* option :
         {"--headless", "--frames", "--script", "--screenshot-dir", "--every", "--bot",
          "--data-dir", "--seed-time", "--size", "--hold", "--trace-input", "--assets-dir",
          "--page-steps", "--record", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
