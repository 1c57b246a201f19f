#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PictureFiles.h"
#include "harness/TempDataDir.h"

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
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "800x900x24",
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, std::vector<std::string>{}, dir.file("xvfb.log"));
        ASSERT_TRUE(waitFor(10, [this] {
            std::string text = readFile(dir.file("xvfb.log"));
            size_t digits = text.find_first_of("0123456789");
            if (digits == std::string::npos || text.find('\n', digits) == std::string::npos) {
                return false;
            }
            display = ":" + std::to_string(std::stoi(text.substr(digits)));
            return true;
        })) << readFile(dir.file("xvfb.log"));
    }

    std::string x(const std::string& command) {
        return capture("DISPLAY=" + display + " " + command + " 2>/dev/null");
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

TEST_F(XvfbTest, WindowShowsTheHeadlessPictureAndMapsClicks) {
    struct Case {
        const char* renderer;
        double maxMeanDifference;
    };
    // SDL's software renderer draws the very same pixels in the window; OpenGL samples the
    // stretched pictures a little differently, but it is still the same picture.
    const Case cases[] = {{"software", 0}, {"", 4}};
    for (const Case& c : cases) {
        std::string name = *c.renderer ? c.renderer : "default";
        std::unique_ptr<ChildProcess> game;
        std::string log, id;
        double difference = 1e9;
        // A board takes its seed from the wall clock in whole seconds, so the window and
        // the headless run start together, and start again when they straddle a second.
        for (int attempt = 0; attempt < 3 && difference > c.maxMeanDifference; ++attempt) {
            std::string run = name + std::to_string(attempt);
            log = dir.file(run + ".log");
            game = std::make_unique<ChildProcess>(
                std::vector<std::string>{POPRUSH_EXE, "--frames", "60", "--hold", "--trace-input",
                                         "--seed-time", kSeedTime, "--data-dir",
                                         dir.file(run + "-window")},
                // X's and the GL drivers' own leaks are no business of this test.
                std::vector<std::string>{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                         "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                         std::string("SDL_RENDER_DRIVER=") + c.renderer},
                std::vector<std::string>{"WAYLAND_DISPLAY"}, log);
            std::string output;
            ASSERT_EQ(
                desktoptest::runPoprush(
                    {"--headless", "--size", "360x600", "--frames", "60", "--seed-time", kSeedTime,
                     "--screenshot-dir", dir.file(run), "--data-dir", dir.file(run + "-data")},
                    output),
                0)
                << output;
            ASSERT_TRUE(waitFor(
                20,
                [&] { return readFile(log).find("holding the last frame") != std::string::npos; }))
                << name << ": " << readFile(log);

            id = x("xdotool search --name '^My Game$' | head -n 1");
            ASSERT_FALSE(id.empty()) << name << ": no window titled \"My Game\"";
            EXPECT_EQ(x("xdotool getwindowname " + id), "My Game") << name;
            std::string geometry = x("xdotool getwindowgeometry " + id);
            EXPECT_NE(geometry.find("Geometry: 360x600"), std::string::npos)
                << name << ": " << geometry;

            x("import -window " + id + " " + dir.file(run + ".png"));
            backendtest::Picture fromX(dir.file(run + ".png"));
            backendtest::Picture headless(dir.file(run + "/frame-000060.png"));
            ASSERT_TRUE(fromX.isLoaded() && headless.isLoaded()) << name;
            ASSERT_EQ(fromX.getWidth(), 360) << name;
            ASSERT_EQ(fromX.getHeight(), 600) << name;
            difference = meanDifference(fromX, headless);
            if (difference > c.maxMeanDifference) {
                game->terminate();
                game->wait(10);
            }
        }
        EXPECT_LE(difference, c.maxMeanDifference) << name << ": the window shows another picture";

        x("xdotool mousemove --window " + id + " 90 150 click 1");
        EXPECT_TRUE(waitFor(
            10,
            [&] {
                std::string text = readFile(log);
                return text.find("touch 0 began at window (90, 150), design (120.0, 600.0)") !=
                           std::string::npos &&
                       text.find("touch 0 ended at window (90, 150), design (120.0, 600.0)") !=
                           std::string::npos;
            }))
            << name << ": " << readFile(log);

        game->terminate();
        EXPECT_EQ(game->wait(10), 0) << name << ": " << readFile(log);
    }
}

}  // namespace
