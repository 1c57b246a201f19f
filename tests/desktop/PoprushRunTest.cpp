/*
 * Starts the built poprush program and judges it from outside, by its exit code, its printed text,
 * its screenshots and the files it leaves. Runs that get as far as playing keep their data under a
 * temporary folder. runPoprush serves runs that end by themselves, while ChildProcess is used
 * where a test sets environment variables, needs two runs at once or sends a signal. The tests on
 * pictures compare screenshots byte for byte or measure how bright parts of them are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/ChildProcess.h"
#include "tests/engine/backend/PictureFiles.h"
#include "tests/harness/TempDataDir.h"

using desktoptest::readFile;
using desktoptest::runPoprush;

namespace {

namespace fs = std::filesystem;

// A directory is listed in no particular order, hence the sort. Frame numbers are padded to six
// digits, so sorting by name is also sorting by frame, which the callers rely on. Files of other
// types are listed too and would show up in the comparisons. A folder that does not exist makes
// the iterator throw.
std::vector<std::string> pngsIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PoprushRunTest, HelpAndVersionPrintAndBadOptionsFail) {
    std::string output;
    EXPECT_EQ(runPoprush({"--help"}, output), 0);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--version"}, output), 0);
    // The version macro is a string literal that the compiler joins with its neighbours. The whole
    // output is compared, so --version may print nothing else.
    EXPECT_EQ(output, "poprush " POPRUSH_VERSION "\n");
    // Arguments that can't be used, be it a bad value or a path that can't be read, end with 2
    // before the game starts. A recording that can't be written ends with 1, as a later test
    // shows.
    EXPECT_EQ(runPoprush({"--headless", "--assets-dir", "/nonexistent"}, output), 2);
    EXPECT_NE(output.find("/nonexistent"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--headless", "--frames", "none"}, output), 2);
    EXPECT_NE(output.find("--frames"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--headless", "--script", "/nonexistent.txt"}, output), 2);
    EXPECT_NE(output.find("/nonexistent.txt"), std::string::npos) << output;
    EXPECT_EQ(runPoprush({"--headless", "--script", "/tmp"}, output), 2);
    EXPECT_NE(output.find("\"/tmp\" is a directory"), std::string::npos) << output;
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
    // Every 20 frames gives 20 and 40; the 50 is no multiple and comes from the picture after the
    // last frame.
    EXPECT_EQ(pngsIn(shots), (std::vector<std::string>{"frame-000020.png", "frame-000040.png",
                                                       "frame-000050.png"}));
    EXPECT_NE(output.find(shots), std::string::npos) << "says where the screenshots went";
}

TEST(PoprushRunTest, FirstPresentedFrameIsReportedOnceWhenAsked) {
    harness::TempDataDir dir;
    const std::string line = "poprush: first frame presented\n";
    std::string output;
    ASSERT_EQ(runPoprush({"--headless", "--frames", "3", "--data-dir", dir.file("data"),
                          "--report-first-frame"},
                         output),
              0)
        << output;
    size_t at = output.find(line);
    ASSERT_NE(at, std::string::npos) << output;
    // The search starts one character past the first hit, so it can only find a second report.
    EXPECT_EQ(output.find(line, at + 1), std::string::npos) << "once: " << output;
    // The data folder is the same as before and only the option is gone, so the option alone
    // decides whether the line is printed.
    ASSERT_EQ(runPoprush({"--headless", "--frames", "3", "--data-dir", dir.file("data")}, output),
              0);
    EXPECT_EQ(output.find(line), std::string::npos) << "only when asked: " << output;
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
    // Without --frames the script sets the end: its last step is at frame 29, and frames 0 to 29
    // are 30 frames. Without --every there is just the picture after the last one.
    EXPECT_EQ(pngsIn(dir.file("shots")), std::vector<std::string>{"frame-000030.png"});
}

/// Runs poprush twice at once with the same inputs, screenshots into `dir`/a and `dir`/b;
/// returns whether every screenshot of the two runs is the same file.
bool twoRunsMatch(const harness::TempDataDir& dir, const std::string& attempt) {
    // Both children are started before either is waited for, so that they run side by side and
    // most likely begin within the same second.
    std::vector<std::unique_ptr<desktoptest::ChildProcess>> runs;
    for (const char* run : {"a", "b"}) {
        // For attempt "1" the folders are "1a" and "1b", each with its own data folder and log.
        // The second attempt therefore starts without saves or pictures from the first.
        std::string name = attempt + run;
        runs.push_back(std::make_unique<desktoptest::ChildProcess>(
            std::vector<std::string>{POPRUSH_EXE, "--headless", "--bot", "--frames", "150",
                                     "--every", "30", "--seed-time", "1700000000", "--script",
                                     dir.file("taps.txt"), "--screenshot-dir", dir.file(name),
                                     "--data-dir", dir.file(name + "-data")},
            std::vector<std::string>{}, std::vector<std::string>{}, dir.file(name + ".log")));
    }
    for (auto& run : runs) {
        EXPECT_EQ(run->wait(120), 0);
    }
    std::vector<std::string> shots = pngsIn(dir.file(attempt + "a"));
    // 150 frames with a picture every 30 give 30, 60, 90, 120 and 150. The last frame is itself a
    // multiple and adds no sixth file.
    EXPECT_EQ(shots.size(), 5u);
    EXPECT_EQ(pngsIn(dir.file(attempt + "b")), shots);
    for (const std::string& shot : shots) {
        std::string a = readFile(dir.file(attempt + "a/" + shot));
        // Two empty files would compare as equal, so an empty picture counts as a difference.
        if (a.empty() || a != readFile(dir.file(attempt + "b/" + shot))) {
            return false;
        }
    }
    return true;
}

TEST(PoprushRunTest, TwoRunsWithTheSameInputsGiveTheSamePictures) {
    harness::TempDataDir dir;
    std::ofstream(dir.file("taps.txt")) << "30 tap 240 400\n60 tap 100 200\n90 back\n";
    // A board takes its seed from the wall clock in whole seconds, so two runs that
    // straddle a second may be told apart by that alone: such a pair is run again.
    bool same = twoRunsMatch(dir, "1") || twoRunsMatch(dir, "2");
    // The second pair is started only when the first one differed, since || stops at the first
    // true. Only differing bytes are forgiven that way: a bad exit code or a wrong number of
    // pictures in the first pair has already failed the test.
    EXPECT_TRUE(same) << "the screenshots of two runs differ";
}

// The browser tests replay a recording of the bot with real clicks, which land on whole
// pixels; the recording is the script, so the two runs must show the same.
TEST(PoprushRunTest, TheBotsRecordedTapsPlayTheSameRunAgain) {
    harness::TempDataDir dir;
    const std::vector<std::string> common = {"--headless", "--frames",    "400",       "--every",
                                             "100",        "--seed-time", "1700000000"};
    // Both runs share the frame count, the picture interval and the seed time, and differ only in
    // where their taps come from and in their folders. Each has a data folder of its own, so the
    // replay does not start from the bot's saves.
    std::vector<std::string> recording = common;
    recording.insert(recording.end(),
                     {"--bot", "--record", dir.file("taps.txt"), "--screenshot-dir",
                      dir.file("bot"), "--data-dir", dir.file("bot-data")});
    std::vector<std::string> replay = common;
    replay.insert(replay.end(), {"--script", dir.file("taps.txt"), "--screenshot-dir",
                                 dir.file("replay"), "--data-dir", dir.file("replay-data")});
    std::string output;
    ASSERT_EQ(runPoprush(recording, output), 0) << output;
    const std::string taps = readFile(dir.file("taps.txt"));
    EXPECT_GE(std::count(taps.begin(), taps.end(), '\n'), 4) << taps;
    // The whole file is searched, its comments included, so no decimal point may appear in it
    // anywhere.
    EXPECT_EQ(taps.find('.'), std::string::npos) << "whole units: " << taps;
    // The tap on the menu has to come before the first one on the board. If it is missing, find
    // gives npos, the largest value, and the comparison fails as well.
    EXPECT_LT(taps.find("tap 240 400  # menu"), taps.find("  # board")) << taps;
    // The replay reads the file that the first run wrote, so it can only start once that run has
    // ended.
    ASSERT_EQ(runPoprush(replay, output), 0) << output;
    std::vector<std::string> shots = pngsIn(dir.file("bot"));
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(pngsIn(dir.file("replay")), shots);
    for (const std::string& shot : shots) {
        EXPECT_EQ(readFile(dir.file("bot/" + shot)), readFile(dir.file("replay/" + shot))) << shot;
    }
    // The folders in this path do not exist and are not made for the recording; the run has to
    // report the path and fail.
    EXPECT_EQ(runPoprush({"--headless", "--bot", "--frames", "5", "--record",
                          dir.file("no/such/dir/taps.txt"), "--data-dir", dir.file("bot-data")},
                         output),
              1);
    EXPECT_NE(output.find("no/such/dir/taps.txt"), std::string::npos) << output;
}

// The engine is told the game's folder and variable at start-up; a run stores its settings
// there and nowhere else.
TEST(PoprushRunTest, SettingsGoToTheGamesOwnFolder) {
    harness::TempDataDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> setEnv;
        std::vector<std::string> unsetEnv;
        std::string settings;
    };
    // In the first case both variables are set, which shows that POPRUSH_DATA_DIR wins. The second
    // has to remove it, because a value in the environment of whoever runs the tests would win
    // there too.
    const Case cases[] = {
        {"POPRUSH_DATA_DIR moves it",
         {"POPRUSH_DATA_DIR=" + dir.file("moved"), "XDG_DATA_HOME=" + dir.file("xdg1")},
         {},
         dir.file("moved/UserDefault.xml")},
        {"else the folder poprush under XDG_DATA_HOME",
         {"XDG_DATA_HOME=" + dir.file("xdg2")},
         {"POPRUSH_DATA_DIR"},
         dir.file("xdg2/poprush/UserDefault.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // No --data-dir is passed, so the environment alone decides the folder.
            desktoptest::ChildProcess run({POPRUSH_EXE, "--headless", "--frames", "3"}, c.setEnv,
                                          c.unsetEnv, dir.file("run.log"));
            EXPECT_EQ(run.wait(120), 0) << readFile(dir.file("run.log"));
        }
        EXPECT_TRUE(fs::is_regular_file(c.settings));
    }
    // The first run was offered this folder and used the other one; a single file written here
    // would have created it.
    EXPECT_FALSE(fs::exists(dir.file("xdg1")));
}

// The lines of `output` that report a missing or damaged asset.
std::vector<std::string> assetProblems(const std::string& output) {
    std::vector<std::string> problems;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (const char* word : {"cannot ", "no frame named", "not a property list"}) {
            if (line.find(word) != std::string::npos) {
                problems.push_back(line);
                // A line that holds two of the phrases is taken once. Without the break it would
                // be listed twice and look like a repeated report.
                break;
            }
        }
    }
    return problems;
}

// A game without its assets still runs; each missing or damaged file is named once, at its
// first use, and not again at every frame or sound that uses it.
TEST(PoprushRunTest, EachMissingOrDamagedAssetIsReportedOnce) {
    harness::TempDataDir dir;
    const std::string empty = dir.file("empty");
    const std::string damaged = dir.file("damaged");
    fs::create_directories(empty);
    // The damage is done to a copy, so the assets that the other tests run with stay whole.
    fs::copy(POPRUSH_ASSETS_DIR, damaged, fs::copy_options::recursive);
    for (const char* folder : {"music", "effect", "fonts"}) {
        for (const auto& entry : fs::directory_iterator(damaged + "/" + folder)) {
            // Fonts and text files keep their contents. Opening any other file for writing empties
            // it first, so it exists under its right name but holds only the text. Images under
            // img are left as they are, so the second case is about broken files and not about
            // missing ones.
            if (entry.path().extension() != ".ttf" && entry.path().extension() != ".txt") {
                std::ofstream(entry.path(), std::ios::binary) << "not what it says";
            }
        }
    }
    const struct {
        std::string assets;
        std::vector<std::string> named;  // each in one line with its reason
    } cases[] = {
        {empty,
         {"SpriteFrameCache: cannot find \"img/all.plist\"",
          "FileUtils: cannot find \"music/elminate.mp3\"",
          "TextureCache: cannot find image \"img/start.jpg\""}},
        {damaged,
         {"cannot load image \"" + damaged + "/fonts/number_font01.png\": ",
          "cannot load effect \"" + damaged + "/music/elminate.mp3\": ",
          "PopNodeLayer: \"effect/stars.plist\" is not a property list ("}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assets);
        std::string output;
        // The data folder takes its name from the asset folder, "data-empty" or "data-damaged", so
        // the second case does not start with the saves of the first.
        ASSERT_EQ(runPoprush({"--headless", "--bot", "--assets-dir", c.assets, "--data-dir",
                              dir.file("data-" + fs::path(c.assets).filename().string())},
                             output),
                  0)
            << output;
        std::vector<std::string> problems = assetProblems(output);
        std::vector<std::string> distinct = problems;
        std::sort(distinct.begin(), distinct.end());
        // std::unique drops only equal neighbours, so the copy is sorted first. Lines A, B, A
        // shrink from three to two, and the differing sizes show that one was repeated.
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(problems.size(), distinct.size()) << output;
        for (const std::string& name : c.named) {
            // The names are only part of a line, as the reason follows them. Exactly one match is
            // asked for, so an asset that is never reported fails just like one reported twice.
            EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                                    [&](const std::string& line) {
                                        return line.find(name) != std::string::npos;
                                    }),
                      1)
                << name << "\n"
                << output;
        }
    }
}

TEST(PoprushRunTest, WithoutADisplayItRunsHeadless) {
    harness::TempDataDir dir;
    std::string output;
    // The last argument names variables taken out of the child's environment. With neither display
    // variable set and no --headless given, the program has to choose headless by itself.
    ASSERT_EQ(runPoprush({"--frames", "3", "--screenshot-dir", dir.file("shots"), "--data-dir",
                          dir.file("data")},
                         output, {"DISPLAY", "WAYLAND_DISPLAY"}),
              0)
        << output;
    EXPECT_NE(output.find("running headless"), std::string::npos) << output;
    EXPECT_EQ(pngsIn(dir.file("shots")), std::vector<std::string>{"frame-000003.png"});
}

TEST(PoprushRunTest, AHeadlessRunStopsOnSigterm) {
    harness::TempDataDir dir;
    desktoptest::ChildProcess game(
        {POPRUSH_EXE, "--headless", "--bot", "--frames", "1000000", "--data-dir", dir.file("data")},
        {}, {}, dir.file("output.txt"));
    ASSERT_TRUE(game.isStarted());
    // Here -1 means that the child is still running after a second. The wait also gives the run
    // time to get under way, so the signal reaches a game that is playing.
    EXPECT_EQ(game.wait(1), -1) << "the run ended by itself: " << readFile(dir.file("output.txt"));
    game.terminate();
    // The result is not used, since wait also gives -1 for a child that a signal has killed;
    // hasEnded is asked instead.
    game.wait(10);
    EXPECT_TRUE(game.hasEnded()) << "a headless run kept running after SIGTERM";
}

/// How a band of a 480 x 800 screenshot looks: the mean of each pixel's brightest channel
/// and the mean spread between its channels (0 for black, white and greys).
struct Band {
    // While band adds up the pixels this is a sum, and only the division at the end makes it a
    // mean.
    double brightness = 0;
    double colour = 0;
};

/// The band across the screen between the design heights `bottom` and `top`.
Band band(const backendtest::Picture& shot, int bottom, int top) {
    Band band;
    int pixels = 0;
    // Design heights count up from the bottom edge and picture rows count down from the top. In a
    // picture 800 high, the band from 95 to 185 is rows 615 to 704.
    for (int y = shot.getHeight() - top; y < shot.getHeight() - bottom; ++y) {
        // The outer 20 pixels on either side are left out of the measure.
        for (int x = 20; x < shot.getWidth() - 20; ++x) {
            engine::Color4B p = shot.at(x, y);
            int high = std::max({p.r, p.g, p.b});
            band.brightness += high;
            // A pixel of 200, 100, 50 adds 200 to the brightness and 150 to the colour; a grey one
            // adds nothing to the colour.
            band.colour += high - std::min({p.r, p.g, p.b});
            ++pixels;
        }
    }
    // The band has to hold at least one pixel: with bottom not below top, or a picture no wider
    // than 40, this divides zero by zero and gives NaN, which fails every comparison.
    band.brightness /= pixels;
    band.colour /= pixels;
    return band;
}

// The result dialog's panel covers the middle of the screen from edge to edge; the board's
// two lowest rows stay in sight below it, under the dialog's dim.
TEST(PoprushRunTest, BotPlaysLevelOneForThirtySecondsThenTheResultShowsOverTheBoard) {
    harness::TempDataDir dir;
    const long every = 30;
    std::string output;
    ASSERT_EQ(runPoprush({"--headless", "--bot", "--every", std::to_string(every), "--seed-time",
                          "1700000000", "--screenshot-dir", dir.file("shots"), "--data-dir",
                          dir.file("data")},
                         output),
              0)
        << output;
    struct Shot {
        std::string name;
        long frame;
        Band board;
        Band panel;
    };
    std::vector<Shot> shots;
    for (const std::string& name : pngsIn(dir.file("shots"))) {
        backendtest::Picture picture(dir.file("shots/" + name));
        ASSERT_TRUE(picture.isLoaded()) << name;
        // Six characters are the length of "frame-", and atol stops at the dot, so
        // "frame-000030.png" gives 30. The first band lies on the board's lowest rows, the second
        // on the middle of the screen where the panel appears.
        shots.push_back(
            {name, std::atol(name.c_str() + 6), band(picture, 95, 185), band(picture, 250, 550)});
    }
    // The first shot with all three signs is taken: the board dimmed but not black, still in
    // colour, and the panel bright. Brightness alone could also fit a shot taken halfway through a
    // fade, when the middle is dark too.
    auto dialog = std::find_if(shots.begin(), shots.end(), [](const Shot& s) {
        return s.board.brightness > 30 && s.board.brightness < 110 && s.board.colour > 15 &&
               s.panel.brightness > 150;
    });
    ASSERT_NE(dialog, shots.end()) << "no screenshot shows a dialog over the dimmed board";
    // The level began after the last fade before the dialog, which is black at its middle.
    auto fade = std::find_if(std::make_reverse_iterator(dialog), shots.rend(),
                             [](const Shot& s) { return s.board.brightness < 10; });
    ASSERT_NE(fade, shots.rend()) << "no fade into the level";
    // The fade was searched backwards from the dialog, and base() of a reverse iterator points one
    // element further on in normal order. The search for the board in play thus begins with the
    // shot after the black one and ends before the dialog.
    auto play =
        std::find_if(fade.base(), dialog, [](const Shot& s) { return s.board.brightness > 150; });
    ASSERT_NE(play, dialog) << "the board was never seen in play";
    // From the first bright shot up to the dialog no shot may be dark, so the distance measured
    // below is one unbroken stretch of play.
    EXPECT_TRUE(std::all_of(play, dialog, [](const Shot& s) { return s.board.brightness > 150; }))
        << "the board is in play until the dialog";
    // Thirty seconds at 60 frames each are 1800 frames. Start and end are each known only to the
    // nearest picture, up to 30 frames late, so the distance may be off by 60.
    EXPECT_NEAR(dialog->frame - play->frame, 30 * 60, 2 * every)
        << play->name << " in play, " << dialog->name << " with the dialog";
    EXPECT_TRUE(fs::is_regular_file(dir.file("data/mode01.dat"))) << "the result is stored";
}

}  // namespace
