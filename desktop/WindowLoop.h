#pragma once

#include "desktop/FrameDriver.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"

class Navigation;

namespace engine {
class SdlWindow;
}

/// The turns of a window run, one frame each: the window's events, then, while the game
/// is animating, the scripted input, a frame (1/60 s of game time for counted and
/// scripted runs, the time gone by otherwise) and its screenshot. The desktop calls
/// turns in a loop of its own; a browser calls one per animation frame.
class WindowLoop {
public:
    /// A loop for `window` (not owned), with `options`, `script` and the game's
    /// `navigation` kept by reference; the window's renderer draws the director's frames
    /// until the loop goes.
    WindowLoop(const Options& options, const InputScript& script, Navigation& navigation,
               engine::SdlWindow& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// Handles the waiting events and runs a frame unless the game is in the background;
    /// false once the run is over: the window closed, the frames or the script done, or a
    /// screenshot not saved.
    bool runTurn();
    /// Handles the waiting events now, between turns: a hidden page gets no turns, and its
    /// game must go to the background at once. A window closed meanwhile ends the next turn.
    void handleEvents();
    /// Whether the last turn ran a frame (it did not while the game was in the background).
    bool ranFrame() const { return m_ranFrame; }
    /// Whether the window is still open.
    bool isOpen() const { return m_open; }
    /// Whether every screenshot so far was saved.
    bool isSaved() const { return m_saved; }
    /// The frames run so far.
    long getFrameCount() const { return m_frame; }

private:
    engine::SdlWindow& m_window;
    FrameDriver m_driver;
    bool m_fixedFrames;
    bool m_open = true;
    bool m_saved = true;
    bool m_ranFrame = false;
    long m_frame = 0;
};
