/*
 * Checks the input script from text to events: parsing lines into ordered steps, refusing bad
 * lines and unreadable files with a useful message, and playing steps into the running scene. The
 * parsing tests need only an InputScript and an error string. The playing test also sets up a
 * harness with a scene and listeners, since a step's effect can be seen only in what those
 * listeners hear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/InputScript.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "tests/harness/Harness.h"

using engine::Vec2;
using Kind = InputScript::Kind;

namespace {

TEST(InputScriptTest, ReadsStepsInFrameOrder) {
    InputScript script;
    std::string error;
    // The seven lines give five steps, as the comment line and the blank one add none. Sorted by
    // frame they run 30 tap, 90 down, 90 back, 91 move, 92 up: "90 back" is written last but moves
    // ahead of 91 and stays behind "90 down". The tab, the trailing comment and the carriage
    // return must not disturb the values read.
    ASSERT_TRUE(
        script.parse("# a drag, then a tap before it in the file\n"
                     "\n"
                     "90 down 100 100\n"
                     "  91\tmove 120.5 100   # comment\n"
                     "92 up 120 100\r\n"
                     "30 tap 240 400\n"
                     "90 back\n",
                     error))
        << error;
    const std::vector<InputScript::Step>& steps = script.getSteps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].frame, 30);
    EXPECT_EQ(steps[0].kind, Kind::Tap);
    EXPECT_EQ(steps[0].point, Vec2(240, 400));
    EXPECT_EQ(steps[1].kind, Kind::Down) << "same frame keeps the written order";
    EXPECT_EQ(steps[2].kind, Kind::Back);
    EXPECT_EQ(steps[3].point, Vec2(120.5f, 100));
    EXPECT_EQ(script.getLastFrame(), 92);
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: expected a frame number"},
        {"-1 tap 1 2", "line 1: expected a frame number"},
        {"# fine\n3 poke 1 2", "line 2: expected tap, down"},
        {"3 tap 1", "line 1: expected x and y"},
        {"3 tap 1,2", "line 1: expected x and y"},
        {"3 tap 1 2px", "line 1: expected x and y"},
        {"3 up", "line 1: expected x and y"},
        {"3 back now", "line 1: unexpected \"now\""},
        {"3 tap 1 2 3", "line 1: unexpected \"3\""},
        {"30 tap nan nan", "line 1: x and y must be numbers inside the design area"},
        {"30 tap inf -inf", "line 1: x and y must be numbers inside the design area"},
        {"1 tap 2 3\n30 down 240 nan", "line 2: x and y must be numbers inside the design area"},
        {"30 move -1 400", "line 1: x and y must be numbers inside the design area"},
        {"30 up 240 800.5", "line 1: x and y must be numbers inside the design area"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        // A refused script keeps no steps, not even from good lines before the bad one, such as "1
        // tap 2 3" in the two-line nan case.
        EXPECT_TRUE(script.getSteps().empty()) << c.text;
    }
}

TEST(InputScriptTest, EmptyScriptHasNoLastFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# nothing\n", error));
    // Frames count from 0, so -1 cannot be mistaken for the frame of a real step.
    EXPECT_EQ(script.getLastFrame(), -1);
}

// A folder opens like a file on Linux and reads as nothing: it must not pass for an empty
// script.
TEST(InputScriptTest, AFileThatCannotBeReadIsNamedWithTheReason) {
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/nonexistent/script.txt", "No such file or directory"},
        {"/tmp", "is a directory, not a script"},
        {"/tmp/", "is a directory, not a script"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.load(c.path, error)) << c.path;
        // The path must appear in quotes exactly as it was given, so "/tmp/" keeps its last slash.
        EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(InputScriptTest, PlaysTheStepsOfOneFrameIntoTheView) {
    harness::Harness h;
    h.run(engine::Scene::create());
    std::vector<std::string> heard;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    auto note = [&heard](const char* step, engine::Touch* t) {
        // Coordinates are cut to whole numbers to give short strings; the script below uses whole
        // points, so nothing is lost.
        heard.push_back(std::string(step) + " " + std::to_string(int(t->getLocation().x)) + "," +
                        std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        // The comma operator notes the touch and then returns true. That claims the touch; without
        // it the listener would hear neither the moves nor the end.
        return note("began", t), true;
    };
    touches->onTouchMoved = [&](engine::Touch* t, engine::Event*) { note("moved", t); };
    touches->onTouchEnded = [&](engine::Touch* t, engine::Event*) { note("ended", t); };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode, engine::Event*) { heard.push_back("back"); };
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(touches, h.scene());
    events->addEventListenerWithSceneGraphPriority(keys, h.scene());

    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("1 tap 10 20\n2 down 5 5\n2 move 6 7\n3 up 8 9\n3 back\n", error));
    std::vector<std::vector<std::string>> perFrame;
    for (long frame = 0; frame <= 3; ++frame) {
        // Cleared before each play(), so every entry of perFrame holds one frame's events alone.
        // The director is not stepped in this loop, so the events must arrive before play()
        // returns.
        heard.clear();
        script.play(frame);
        perFrame.push_back(heard);
    }
    using Heard = std::vector<std::string>;
    EXPECT_EQ(perFrame[0], Heard{});
    EXPECT_EQ(perFrame[1], (Heard{"began 10,20", "ended 10,20"}));
    // The touch that goes down in frame 2 is still open in frame 3, where the up step ends it at
    // its own point, 8,9.
    EXPECT_EQ(perFrame[2], (Heard{"began 5,5", "moved 6,7"}));
    EXPECT_EQ(perFrame[3], (Heard{"ended 8,9", "back"}));
}

}  // namespace
