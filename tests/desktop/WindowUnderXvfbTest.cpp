#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/StoredProgress.h"
#include "tests/engine/backend/PictureFiles.h"
#include "tests/harness/TempDataDir.h"

using desktoptest::ChildProcess;
using desktoptest::readFile;

namespace {

constexpr const char* kSeedTime = "1700000000";

/// Polls `done` every 50 ms for up to `seconds`; returns whether it came true.
template <typename F>
bool waitFor(double seconds, F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

/// What `command` printed, without the last newline.
std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

/// The display Xvfb announced in `log` (":N"), or "" before it did. The server writes the
/// number alone on a line once it listens; its warnings share the log and may hold digits
/// of their own, such as the lock file of a display another server took first.
std::string displayNumber(const std::string& log) {
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = log.substr(start, end - start);
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            return ":" + line;
        }
    }
    return "";
}

/// An X server of our own, on a display it picks itself.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!desktoptest::hasProgram(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1400x24",
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, std::vector<std::string>{}, dir.file("xvfb.log"));
        ASSERT_TRUE(waitFor(10, [this] {
            display = displayNumber(readFile(dir.file("xvfb.log")));
            return !display.empty();
        })) << readFile(dir.file("xvfb.log"));
        // The display takes clients before any game is started on it.
        ASSERT_TRUE(waitFor(10, [this] { return !x("xdotool getdisplaygeometry").empty(); }))
            << display << ": " << readFile(dir.file("xvfb.log"));
    }

    std::string x(const std::string& command) {
        return capture("DISPLAY=" + display + " " + command + " 2>/dev/null");
    }
    /// Starts the game in a window with `args`, drawn by `renderer` ("" for SDL's choice),
    /// logging into `run`.log.
    std::unique_ptr<ChildProcess> startWindow(const std::string& run, const char* renderer,
                                              const std::vector<std::string>& args) {
        std::vector<std::string> argv{POPRUSH_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(
            argv,
            // X's and the GL drivers' own leaks and threads are no business of this test.
            std::vector<std::string>{
                "DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=detect_leaks=0",
                std::string("TSAN_OPTIONS=suppressions=") + POPRUSH_TSAN_SUPPRESSIONS,
                std::string("SDL_RENDER_DRIVER=") + renderer},
            std::vector<std::string>{"WAYLAND_DISPLAY"}, dir.file(run + ".log"));
    }
    /// Starts the game in a window that holds its 60th frame, drawn by `renderer`.
    std::unique_ptr<ChildProcess> startHeldWindow(const std::string& run, const char* renderer) {
        return startWindow(run, renderer,
                           {"--frames", "60", "--hold", "--trace-input", "--seed-time", kSeedTime,
                            "--data-dir", dir.file(run + "-window")});
    }
    /// Returns the id of the game's window once it is shown, or "" after 20 s.
    std::string gameWindow() {
        std::string id;
        waitFor(20, [&] {
            id = x("xdotool search --name '^My Game$' | head -n 1");
            return !id.empty();
        });
        if (id.empty()) {
            ADD_FAILURE() << "no game window on " << display
                          << "; the server said: " << readFile(dir.file("xvfb.log"));
        }
        return id;
    }
    /// The 60th frame of a headless run at `size` ("WxH").
    backendtest::Picture headlessPicture(const std::string& run, const std::string& size) {
        std::string output;
        EXPECT_EQ(desktoptest::runPoprush(
                      {"--headless", "--size", size, "--frames", "60", "--seed-time", kSeedTime,
                       "--screenshot-dir", dir.file(run), "--data-dir", dir.file(run + "-data")},
                      output),
                  0)
            << output;
        return backendtest::Picture(dir.file(run + "/frame-000060.png"));
    }
    /// Resizes the window `id` to `w` x `h` and waits until it is `settled` ("WxH", the game's
    /// shape nearest to the size asked) and the game has drawn at that size.
    void resize(const std::string& id, const std::string& w, const std::string& h,
                const std::string& settled) {
        x("xdotool windowsize " + id + " " + w + " " + h);
        EXPECT_TRUE(waitFor(20,
                            [&] {
                                return x("xdotool getwindowgeometry " + id).find(settled) !=
                                       std::string::npos;
                            }))
            << "window size " << w << "x" << h << " settling at " << settled;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // two held-frame redraws
    }
    /// What the X server shows of the window `id`. ImageMagick's import holds the server
    /// while it reads a window, and on a loaded machine it has been seen to wait there for an
    /// event that never came, with the game stuck behind it: such a try is ended and made again.
    backendtest::Picture screenshot(const std::string& id, const std::string& run) {
        const std::string file = dir.file(run + ".png");
        for (int attempt = 0; attempt < 3 && readFile(file).empty(); ++attempt) {
            x("timeout -s KILL 20 import -window " + id + " " + file);
        }
        EXPECT_FALSE(readFile(file).empty()) << "no screenshot of " << run;
        return backendtest::Picture(file);
    }

    harness::TempDataDir dir;
    std::unique_ptr<ChildProcess> server;
    std::string display;
};

/// Mean difference per channel between two pictures of one size, 0 to 255.
double meanDifference(const backendtest::Picture& a, const backendtest::Picture& b) {
    double sum = 0;
    for (int py = 0; py < a.getHeight(); ++py) {
        for (int px = 0; px < a.getWidth(); ++px) {
            engine::Color4B p = a.at(px, py), q = b.at(px, py);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

/// Whether `log` shows a click at window pixel `at` that the game took at design `design`.
bool clickLogged(const std::string& log, const std::string& at, const std::string& design) {
    std::string text = readFile(log);
    for (const char* step : {"began", "ended"}) {
        std::string line =
            std::string("touch 0 ") + step + " at window " + at + ", design " + design;
        if (text.find(line) == std::string::npos) {
            return false;
        }
    }
    return true;
}

TEST_F(XvfbTest, WindowShowsTheHeadlessPictureAndMapsClicksAlsoWhenResized) {
    struct Case {
        const char* renderer;
        double maxMeanDifference;
    };
    // The headless picture blends scaled and turned pictures itself, rounding where SDL's
    // software renderer in the window truncates, so the two differ by a rounding step here
    // and there; OpenGL samples the stretched pictures a little differently again, but it
    // is still the same picture.
    const Case cases[] = {{"software", 0.5}, {"", 4}};
    for (const Case& c : cases) {
        std::string name = *c.renderer ? c.renderer : "default";
        std::unique_ptr<ChildProcess> game;
        std::string log, id;
        double difference = 1e9;
        double resizedDifference = 1e9;
        // A board takes its seed from the wall clock in whole seconds, so the window and
        // the headless runs start together, and start again when they straddle a second.
        for (int attempt = 0; attempt < 3 && (difference > c.maxMeanDifference ||
                                              resizedDifference > c.maxMeanDifference);
             ++attempt) {
            std::string run = name + std::to_string(attempt);
            log = dir.file(run + ".log");
            game = startHeldWindow(run, c.renderer);
            backendtest::Picture small = headlessPicture(run + "-small", "360x600");
            backendtest::Picture big = headlessPicture(run + "-big", "426x710");
            ASSERT_TRUE(small.isLoaded() && big.isLoaded()) << name;
            ASSERT_TRUE(waitFor(
                20,
                [&] { return readFile(log).find("holding the last frame") != std::string::npos; }))
                << name << ": " << readFile(log);

            id = gameWindow();
            ASSERT_FALSE(id.empty()) << name << ": no window titled \"My Game\"";
            EXPECT_EQ(x("xdotool getwindowname " + id), "My Game") << name;
            std::string geometry = x("xdotool getwindowgeometry " + id);
            EXPECT_NE(geometry.find("Geometry: 360x600"), std::string::npos)
                << name << ": " << geometry;
            backendtest::Picture shown = screenshot(id, run);
            ASSERT_EQ(shown.getWidth(), 360) << name;
            ASSERT_EQ(shown.getHeight(), 600) << name;
            difference = meanDifference(shown, small);

            // Resized out of the game's shape, the window takes the nearest size of it and
            // draws the held frame again there, unstretched.
            resize(id, "780", "500", "426x710");
            backendtest::Picture resized = screenshot(id, run + "-resized");
            ASSERT_EQ(resized.getWidth(), 426) << name;
            ASSERT_EQ(resized.getHeight(), 710) << name;
            resizedDifference = meanDifference(resized, big);

            // Clicks last: a tap changes the picture.
            x("xdotool mousemove --window " + id + " 142 142 click 1");
            EXPECT_TRUE(
                waitFor(10, [&] { return clickLogged(log, "(142, 142)", "(160.0, 640.0)"); }))
                << name << ": " << readFile(log);
            resize(id, "360", "600", "360x600");
            x("xdotool mousemove --window " + id + " 90 150 click 1");
            EXPECT_TRUE(
                waitFor(10, [&] { return clickLogged(log, "(90, 150)", "(120.0, 600.0)"); }))
                << name << ": " << readFile(log);

            game->terminate();
            EXPECT_EQ(game->wait(10), 0) << name << ": " << readFile(log);
        }
        EXPECT_LE(difference, c.maxMeanDifference) << name << ": the window shows another picture";
        EXPECT_LE(resizedDifference, c.maxMeanDifference)
            << name << ": the resized window shows another picture";
    }
}

// Escape on the start screen does nothing; on the mode choice it closes the window and
// ends the program with status 0, the stored progress as it was.
TEST_F(XvfbTest, EscapeOnTheModeChoiceClosesTheWindowAndKeepsTheProgress) {
    const std::string data = dir.file("progress");
    desktoptest::writeProgress(data);
    const auto stored = desktoptest::filesIn(data);
    const std::string log = dir.file("escape.log");
    std::unique_ptr<ChildProcess> game =
        startWindow("escape", "software", {"--trace-input", "--data-dir", data});
    const std::string id = gameWindow();
    ASSERT_FALSE(id.empty()) << readFile(log);
    x("xdotool windowfocus --sync " + id);
    x("xdotool key Escape");
    ASSERT_TRUE(waitFor(10, [&] {
        return readFile(log).find("input: back key released") != std::string::npos;
    })) << readFile(log);
    // The game still takes a click after that Escape: it went on running.
    x("xdotool mousemove --window " + id + " 180 300 click 1");
    ASSERT_TRUE(waitFor(10, [&] {
        return readFile(log).find("touch 0 ended") != std::string::npos;
    })) << readFile(log);
    // The click leads to the mode choice through a fade of a second; Escape until it is there.
    int code = -1;
    for (int attempt = 0; attempt < 40 && code == -1; ++attempt) {
        x("xdotool key Escape");
        code = game->wait(0.5);
    }
    EXPECT_EQ(code, 0) << readFile(log);
    EXPECT_TRUE(x("xdotool search --name '^My Game$'").empty()) << "the window is closed";
    EXPECT_EQ(desktoptest::filesIn(data), stored);
}

TEST_F(XvfbTest, TheWindowCarriesTheGamesIcon) {
    if (!desktoptest::hasProgram("xprop")) {
        GTEST_SKIP() << "xprop is not installed";
    }
    std::unique_ptr<ChildProcess> game = startHeldWindow("icon", "software");
    const std::string id = gameWindow();
    ASSERT_FALSE(id.empty()) << readFile(dir.file("icon.log"));
    // The window is there a moment before its icon.
    EXPECT_TRUE(waitFor(10, [&] {
        return x("xprop -id " + id + " _NET_WM_ICON").find("Icon (128 x 128)") != std::string::npos;
    })) << x("xprop -id " + id + " _NET_WM_ICON | head -n 1");
    game->terminate();
    EXPECT_EQ(game->wait(10), 0) << readFile(dir.file("icon.log"));
}

// In level 1 of the first mode (the board is the same for the same seed), resized out of
// shape: a click on a tile of a group of three at the top pops it, and the score moves.
TEST_F(XvfbTest, AClickOnATileOfTheResizedWindowPopsItsGroup) {
    std::ofstream(dir.file("to-level.txt")) << "20 tap 240 400\n100 tap 240 660\n180 tap 76 560\n";
    std::unique_ptr<ChildProcess> game =
        startWindow("pop", "software",
                    {"--script", dir.file("to-level.txt"), "--frames", "100000", "--trace-input",
                     "--seed-time", kSeedTime, "--screenshot-dir", dir.file("pop-shots"), "--every",
                     "300", "--data-dir", dir.file("pop-data")});
    const std::string log = dir.file("pop.log");
    const std::string id = gameWindow();
    ASSERT_FALSE(id.empty()) << readFile(log);
    // The level's scene has faded in by frame 300.
    ASSERT_TRUE(waitFor(30, [&] {
        return !readFile(dir.file("pop-shots/frame-000300.png")).empty();
    })) << readFile(log);
    resize(id, "780", "500", "426x710");
    // The score label's place in the window: 100 to 220 across, 728 to 752 up, at 426 / 480.
    auto score = [&](const std::string& run) {
        backendtest::Picture shown = screenshot(id, run);
        std::vector<engine::Color4B> pixels;
        if (shown.getWidth() != 426 || shown.getHeight() != 710) {
            ADD_FAILURE() << run << ": the window shows " << shown.getWidth() << "x"
                          << shown.getHeight();
            return pixels;
        }
        for (int py = 43; py < 64; ++py) {
            for (int px = 89; px < 195; ++px) {
                pixels.push_back(shown.at(px, py));
            }
        }
        return pixels;
    };
    const std::vector<engine::Color4B> before = score("before");
    // The top row's third tile, design (180, 600).
    x("xdotool mousemove --window " + id + " 160 178 click 1");
    EXPECT_TRUE(waitFor(10, [&] {
        return readFile(log).find("ROW-->7,COL-->2") != std::string::npos;
    })) << readFile(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(score("after") != before) << "the score did not change";
    game->terminate();
    EXPECT_EQ(game->wait(10), 0) << readFile(log);
}

}  // namespace
