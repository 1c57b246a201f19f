/*
 * Made-up SDL events go straight into SdlWindow::handleEvent, and the tests check what the engine
 * passes on: touches, key releases, background and foreground calls, window sizes and a log line.
 * The fixture runs a scene whose listeners turn each touch step or key release into a string in
 * `steps`, so one vector comparison covers content, order and count. Expected positions are in a
 * 480 x 800 design space with y pointing up, while mouse events use window pixels with y pointing
 * down. At 360 x 600, pixel (90, 150) becomes 90 * 4/3 = 120 and 800 - 150 * 4/3 = 600.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

using namespace engine;

namespace {

/// Counts the background and foreground calls.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { steps.push_back("background"); }
    void applicationWillEnterForeground() override { steps.push_back("foreground"); }

    // Kept apart from the fixture's `steps`, so touch and key records never mix with these calls.
    std::vector<std::string> steps;
};

// `which` names the mouse that sent the event. SDL_TOUCH_MOUSEID there marks a mouse event SDL
// makes out of a finger touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// `data1` and `data2` matter for the size events, where they carry the new width and height.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: 0.25 across a 360 wide window
// is pixel 90.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

/// A 360 x 600 window on SDL's offscreen driver, fed with made-up SDL events; every
/// touch step the running scene hears is written down with its design position.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() : h(360, 600), session(true) {
        // Input needs no GPU: a software renderer on a plain window surface keeps the GL
        // drivers (and their own leaks) out of the process.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Both hints must be set before the window is opened below, since SDL reads them when it
        // creates the renderer and the window surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        h.run(Scene::create());
        auto* listener = EventListenerTouchOneByOne::create();
        // The comma operator records the step first and then returns true, which accepts the touch
        // so that its moves and its end are reported too.
        listener->onTouchBegan = [this](Touch* t, Event*) { return note("began", t), true; };
        listener->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        listener->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            steps.push_back("key " + std::to_string(static_cast<int>(key)));
        };
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        // Both listeners are tied to the running scene, so the scene has to be running before this
        // point.
        events->addEventListenerWithSceneGraphPriority(listener, h.scene());
        events->addEventListenerWithSceneGraphPriority(keys, h.scene());
        // Opening can yield null, and a fatal gtest assertion cannot be used in a constructor, so
        // each test begins by checking `window`.
        window = SdlWindow::open(*Director::getInstance()->getView());
    }

    // Writes "id step x,y". The casts drop the fraction, so a coordinate just below a whole number
    // is written as the number beneath it.
    void note(const std::string& step, Touch* touch) {
        Vec2 at = touch->getLocation();
        steps.push_back(std::to_string(touch->getId()) + " " + step + " " +
                        std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    }
    // The result of handleEvent is ignored, so a quit event would not stop the rest of the list.
    void feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            window->handleEvent(e);
        }
    }

    // Members are built in this order and destroyed in reverse: the window needs a live SDL
    // session, so it must stay declared after `session`.
    harness::Harness h;
    SdlSession session;
    std::unique_ptr<SdlWindow> window;
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

TEST_F(SdlWindowTest, OpensAtTheViewsFrameSize) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getSize(), Size(360, 600));
    EXPECT_EQ(window->getRenderer().getOutputSize(), Size(360, 600));
}

// The first motion comes before the press and must leave no step. The release is at a new point,
// (0, 600), and the end is reported there, at the design's bottom left corner, not at the last
// move.
TEST_F(SdlWindowTest, MouseIsTouchZeroAtTheMappedDesignPosition) {
    ASSERT_NE(window, nullptr);
    feed({mouseMotion(5, 5),  // not pressed: no touch
          mouseButton(SDL_MOUSEBUTTONDOWN, 180, 300), mouseMotion(90, 150),
          mouseButton(SDL_MOUSEBUTTONUP, 0, 600)});
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(steps, (Steps{"0 began 240,400", "0 moved 120,600", "0 ended 0,0"}));
}

// After each interruption the touch must end where it last was: pixel (36, 60) is 36 * 4/3 = 48
// and 800 - 60 * 4/3 = 720. The leave and focus events carry no position, so it has to come from
// the motion before them.
TEST_F(SdlWindowTest, EveryTouchEndsEvenWhenItsReleaseIsLost) {
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        SDL_Event interruption;
    };
    const Case cases[] = {
        {"mouse leaves", windowEvent(SDL_WINDOWEVENT_LEAVE)},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"second press", mouseButton(SDL_MOUSEBUTTONDOWN, 36, 60)},
    };
    for (const Case& c : cases) {
        steps.clear();
        feed({mouseButton(SDL_MOUSEBUTTONDOWN, 180, 300), mouseMotion(36, 60), c.interruption,
              mouseButton(SDL_MOUSEBUTTONUP, 36, 60)});
        // Fatal, because the next lines index the first three steps.
        ASSERT_GE(steps.size(), 3u) << c.name;
        EXPECT_EQ(steps[0], "0 began 240,400") << c.name;
        EXPECT_EQ(steps[1], "0 moved 48,720") << c.name;
        EXPECT_EQ(steps[2], "0 ended 48,720") << c.name;
        int ends = 0;
        for (const std::string& s : steps) {
            ends += s.find("ended") != std::string::npos;
        }
        // What is neither an end nor the single move is a begin. If the second press starts a new
        // touch, five steps give 2 ends and 5 - 2 - 1 = 2 begins.
        int begins = static_cast<int>(steps.size()) - ends - 1;
        EXPECT_EQ(ends, begins) << c.name << ": one end for each begin";
        // Undoes the lost focus, so the next case starts with a focused window.
        window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    }
}

// SDL's finger id 77 must come out as touch 1, as 0 is the mouse. The copied press and release
// would add steps for touch 0 if they were let through.
TEST_F(SdlWindowTest, FingersAreTheirOwnTouchesAndTheirMouseCopiesAreSkipped) {
    ASSERT_NE(window, nullptr);
    feed({finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 180, 300, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERMOTION, 77, 0.25f, 0.25f), finger(SDL_FINGERUP, 77, 0.25f, 0.25f),
          mouseButton(SDL_MOUSEBUTTONUP, 90, 150, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(steps, (Steps{"1 began 240,400", "1 moved 120,600", "1 ended 120,600"}));
}

// A window of the game's shape shows the picture whole; one of another shape shows it at
// its centre, as large as it fits, and is asked for the nearest size of the game's shape.
TEST_F(SdlWindowTest, ResizedWindowKeepsThePicturesShapeAndMapsTouchesIntoIt) {
    ASSERT_NE(window, nullptr);
    // For 780 x 500 the scale is the smaller of 780/360 and 500/600, giving a 300 x 500 picture
    // with (780 - 300) / 2 = 240 pixels on each side. The size asked for keeps the ratio 3:5 in
    // whole steps: 426 x 710 is 142 times it, and 387 x 645 is 129 times it.
    const struct {
        int width, height;
        Size picture;
        SDL_Point centre, topLeft, bottomRight;  // the picture's, in window pixels
        Size askedFor;
    } cases[] = {
        {720, 1200, {720, 1200}, {360, 600}, {0, 0}, {720, 1200}, {360, 600}},  // not asked
        {780, 500, {300, 500}, {390, 250}, {240, 0}, {540, 500}, {426, 710}},
        {300, 700, {300, 500}, {150, 350}, {0, 100}, {300, 600}, {387, 645}},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        steps.clear();
        feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height),
              mouseButton(SDL_MOUSEBUTTONDOWN, c.centre.x, c.centre.y),
              mouseMotion(c.topLeft.x, c.topLeft.y),
              mouseButton(SDL_MOUSEBUTTONUP, c.bottomRight.x, c.bottomRight.y)});
        EXPECT_EQ(Director::getInstance()->getView()->getFrameSize(), c.picture) << name;
        EXPECT_EQ(steps, (Steps{"0 began 240,400", "0 moved 0,800", "0 ended 480,0"})) << name;
        // The fed event only reports a size and does not resize the real window. The first case
        // therefore still finds the opening 360 x 600, which holds only while it runs before the
        // cases that ask for a new size.
        EXPECT_EQ(window->getSize(), c.askedFor) << name;
    }
}

// A window manager that keeps the window at its size is asked once; the picture stays
// letterboxed in it.
TEST_F(SdlWindowTest, AWindowKeptOutOfShapeIsAskedOnce) {
    ASSERT_NE(window, nullptr);
    harness::LogCapture logs;
    // The repeated size event stands for a window manager that refused the request. The press at
    // the picture's centre and the release at its top left corner show that the 240 pixel side bar
    // is still taken off.
    feed({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 780, 500),
          windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 780, 500),
          mouseButton(SDL_MOUSEBUTTONDOWN, 390, 250), mouseButton(SDL_MOUSEBUTTONUP, 240, 0)});
    EXPECT_EQ(logs.lines(),
              (Steps{"window: 780 x 500 is not the game's shape, asking for 426 x 710"}));
    EXPECT_EQ(Director::getInstance()->getView()->getFrameSize(), Size(300, 500));
    EXPECT_EQ(steps, (Steps{"0 began 240,400", "0 ended 0,800"}));
}

TEST_F(SdlWindowTest, TheWindowCarriesItsIcon) {
    ASSERT_NE(window, nullptr);
    std::ifstream file(std::string(POPRUSH_ASSETS_DIR) + "/effect/spark.png", std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    // A missing file also gives an empty vector, so this stops the test before `setIcon` is given
    // no data.
    ASSERT_FALSE(png.empty());
    EXPECT_TRUE(window->setIcon(png.data(), png.size()));
    const unsigned char notPng[] = {1, 2, 3, 4};
    EXPECT_FALSE(window->setIcon(notPng, sizeof notPng));
}

// Both keys arrive as the same code, and the release of an ordinary letter adds no step.
TEST_F(SdlWindowTest, EscapeAndTheBackKeyAreKeySix) {
    ASSERT_NE(window, nullptr);
    feed({keyUp(SDLK_ESCAPE), keyUp(SDLK_AC_BACK), keyUp(SDLK_a)});
    EXPECT_EQ(steps, (Steps{"key 6", "key 6"}));
}

// A browser tab out of sight is a hidden window.
TEST_F(SdlWindowTest, FocusMinimisingAndHidingSendTheAppToTheBackgroundOnce) {
    ASSERT_NE(window, nullptr);
    CountingApp app;
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_HIDDEN)});
    EXPECT_EQ(app.steps,
              (Steps{"background", "foreground", "background", "foreground", "background"}));
}

// A phone held sideways holds the page's game in the background; a hidden page coming back
// still held stays there, and the game comes back only when neither holds.
TEST_F(SdlWindowTest, AHoldKeepsTheAppInTheBackgroundUntilItAndTheWindowLetGo) {
    ASSERT_NE(window, nullptr);
    // The window is never handed this object; constructing it is enough for the calls to reach it.
    CountingApp app;
    window->holdInBackground(true);
    // Holding twice counts as one hold, since the single release further down brings the app back.
    window->holdInBackground(true);
    feed({windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_EQ(app.steps, Steps{"background"});
    window->holdInBackground(false);
    EXPECT_EQ(app.steps, (Steps{"background", "foreground"}));
    feed({windowEvent(SDL_WINDOWEVENT_HIDDEN)});
    window->holdInBackground(true);
    window->holdInBackground(false);
    EXPECT_EQ(app.steps, (Steps{"background", "foreground", "background"}))
        << "let go while hidden, it waits for the window";
}

// The result of handleEvent tells the caller whether to go on: true for an ordinary event, false
// once SDL_QUIT arrives.
TEST_F(SdlWindowTest, QuitEndsTheLoop) {
    ASSERT_NE(window, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(window->handleEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_FALSE(window->handleEvent(quit));
}

}  // namespace
