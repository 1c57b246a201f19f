#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "harness/TempDataDir.h"

using desktoptest::readFile;
using desktoptest::runPoprush;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> pngsIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PoprushRunTest, HelpExplainsEveryOptionAndBadOptionsFail) {
    std::string output;
    EXPECT_EQ(runPoprush({"--help"}, output), 0);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--headless", "--frames", "none"}, output), 2);
    EXPECT_NE(output.find("--frames"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--headless", "--script", "/nonexistent.txt"}, output), 2);
    EXPECT_NE(output.find("/nonexistent.txt"), std::string::npos) << output;
}

TEST(PoprushRunTest, HeadlessRunSavesScreenshotsEveryKFramesAndAfterTheLast) {
    harness::TempDataDir dir;
    std::string shots = dir.file("shots");
    std::string output;
    ASSERT_EQ(runPoprush({"--headless", "--frames", "50", "--every", "20", "--screenshot-dir",
                          shots, "--data-dir", dir.file("data")},
                         output),
              0)
        << output;
    EXPECT_EQ(pngsIn(shots), (std::vector<std::string>{"frame-000020.png", "frame-000040.png",
                                                       "frame-000050.png"}));
    EXPECT_NE(output.find(shots), std::string::npos) << "says where the screenshots went";
}

TEST(PoprushRunTest, ScriptedRunEndsWithItsScript) {
    harness::TempDataDir dir;
    std::ofstream(dir.file("taps.txt")) << "10 tap 240 400\n25 down 100 100\n29 up 100 100\n";
    std::string output;
    ASSERT_EQ(runPoprush({"--headless", "--script", dir.file("taps.txt"), "--screenshot-dir",
                          dir.file("shots"), "--data-dir", dir.file("data")},
                         output),
              0)
        << output;
    EXPECT_EQ(pngsIn(dir.file("shots")), std::vector<std::string>{"frame-000030.png"});
}

TEST(PoprushRunTest, TwoRunsWithTheSameInputsGiveTheSamePictures) {
    harness::TempDataDir dir;
    std::ofstream(dir.file("taps.txt")) << "30 tap 240 400\n60 tap 100 200\n90 back\n";
    for (const char* run : {"a", "b"}) {
        std::string output;
        ASSERT_EQ(
            runPoprush({"--headless", "--bot", "--frames", "150", "--every", "30", "--seed-time",
                        "1700000000", "--script", dir.file("taps.txt"), "--screenshot-dir",
                        dir.file(run), "--data-dir", dir.file(std::string(run) + "-data")},
                       output),
            0)
            << output;
    }
    std::vector<std::string> shots = pngsIn(dir.file("a"));
    ASSERT_EQ(shots.size(), 5u);
    ASSERT_EQ(pngsIn(dir.file("b")), shots);
    for (const std::string& shot : shots) {
        std::string a = readFile(dir.file("a/" + shot));
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(a == readFile(dir.file("b/" + shot))) << shot << " differs between the runs";
    }
}

TEST(PoprushRunTest, WithoutADisplayItRunsHeadless) {
    harness::TempDataDir dir;
    std::string output;
    ASSERT_EQ(runPoprush({"--frames", "3", "--screenshot-dir", dir.file("shots"), "--data-dir",
                          dir.file("data")},
                         output, {"DISPLAY", "WAYLAND_DISPLAY"}),
              0)
        << output;
    EXPECT_NE(output.find("running headless"), std::string::npos) << output;
    EXPECT_EQ(pngsIn(dir.file("shots")), std::vector<std::string>{"frame-000003.png"});
}

}  // namespace
