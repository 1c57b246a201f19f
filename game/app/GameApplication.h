#pragma once

#include "engine/director/Application.h"
#include "game/app/GameNavigation.h"

/// The native library's application object: the engine calls it when the
/// surface is made, when launching has finished, on background and foreground,
/// and when it goes away (which deletes the game's singletons).
class GameApplication : public engine::Application {
public:
    /// The design area every screen is laid out in, in design units.
    static constexpr int kDesignWidth = 480;
    static constexpr int kDesignHeight = 800;

    /// Names the game's writable folder (see nameStorage()).
    GameApplication();
    ~GameApplication() override;

    /// Tells the engine that progress and settings live in the folder "poprush", which
    /// $POPRUSH_DATA_DIR moves, and which files in it are the stores'; the Java library does
    /// it too, as it has no application object.
    static void nameStorage();

    /// Asks for 8 bits per colour and alpha, a 24-bit depth and an 8-bit stencil buffer.
    void initGLContextAttrs() override;
    /// Creates the view if there is none, fits the 480 x 800 design area to it
    /// and runs the start screen; always true.
    bool applicationDidFinishLaunching() override;
    /// Pauses a level in play under its pause dialog, stops the frame loop, then pauses
    /// the background music.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again, then resumes the background music.
    void applicationWillEnterForeground() override;

    /// Returns the moves between the screens, which every screen of the game is made with.
    Navigation& getNavigation() { return m_navigation; }

private:
    GameNavigation m_navigation;
};
