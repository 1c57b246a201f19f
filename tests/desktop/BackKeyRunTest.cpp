#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/StoredProgress.h"
#include "tests/harness/TempDataDir.h"

using desktoptest::filesIn;
using desktoptest::runPoprush;

namespace {

/// Runs `script` headless on the stored progress of `dir`; returns the exit code and puts
/// what the program printed into `output`.
int runScript(const harness::TempDataDir& dir, const std::string& script, std::string& output) {
    std::ofstream(dir.file("script.txt")) << script;
    return runPoprush({"--headless", "--script", dir.file("script.txt"), "--screenshot-dir",
                       dir.file("shots"), "--data-dir", dir.file("data")},
                      output);
}

TEST(BackKeyRunTest, BackOnTheModeChoiceEndsTheProgramWithStatusZeroAndKeepsTheProgress) {
    harness::TempDataDir dir;
    desktoptest::writeProgress(dir.file("data"));
    const auto stored = filesIn(dir.file("data"));
    std::string output;
    // The start screen, then the mode choice once its fade is over; the last step never comes.
    EXPECT_EQ(runScript(dir, "20 tap 240 400\n150 back\n400 tap 240 400\n", output), 0) << output;
    EXPECT_NE(output.find("poprush: 151 frames"), std::string::npos) << output;
    EXPECT_EQ(filesIn(dir.file("data")), stored);
}

// A walk through every other screen with the back key on each; the run goes on to the
// mode choice, where the back key ends it in the very frame it comes.
TEST(BackKeyRunTest, BackAnywhereElseDoesNothing) {
    harness::TempDataDir dir;
    desktoptest::writeProgress(dir.file("data"));
    const char* walk =
        "10 back\n"          // the start screen
        "20 tap 240 400\n"   // on to the mode choice
        "100 tap 240 660\n"  // the first mode's card
        "180 back\n"         // its level choice
        "190 tap 416 64\n"   // the settings button
        "200 back\n"         // the option dialog
        "210 tap 240 239\n"  // its submit button
        "220 tap 76 560\n"   // level 1
        "300 back\n"         // the game
        "310 tap 450 770\n"  // the pause button
        "320 back\n"         // the pause dialog
        "330 tap 240 240\n"  // its return button, to the level choice
        "410 tap 64 64\n"    // the way back to the mode choice
        "490 back\n"         // the mode choice: the end
        "600 tap 240 400\n";
    std::string output;
    EXPECT_EQ(runScript(dir, walk, output), 0) << output;
    EXPECT_NE(output.find("poprush: 491 frames"), std::string::npos) << output;
}

}  // namespace
