#pragma once

#include <string>

#include "desktop/ProgramHost.h"

class ProgramStart;

/// The game in a browser page (built with Emscripten only), the page's host of the program.
/// The page's animation frames call the window loop's turns; the page's size, its hidden
/// and shown states and its back gesture reach the game as a phone's screen, background,
/// foreground and back key do; and the writable directory, in memory, filled from the
/// browser's storage before the game starts, is saved back into it after the files the game
/// writes (web/saves.js).
///
/// For the page's scripts, and the tests that drive it:
///     Module._poprush_run_frames(n)   runs n frames now (with --page-steps); returns the
///                                     frames run so far
///     Module._poprush_frame_count()   the frames run so far
///     Module._poprush_resize(w, h)    gives the canvas w x h pixels (its backing store)
///     Module._poprush_back_key()      releases the back key
///     Module._poprush_hold_in_background(held)
///                                     holds the game in the background while held (a phone
///                                     on its side), as a hidden page is
///     Module.firstFrameAt             performance.now() when the first frame was drawn
///     Module.storage                  { saving, saved }: the saves to the browser's storage
///     Module.onGameStarted()          called once the game runs, to size the canvas
///     Module.onGameEnded()            called once the game has closed itself
///     Module.onScreenLabel(text)      called when the screen in play, in words, changes
class WebPage : public ProgramHost {
public:
    /// Makes every write of the game in `dir` reach the browser's storage. One game per
    /// browser profile is the page's to keep, before the program starts.
    int holdDataFolder(const std::string& dir) override;
    /// A page always has its canvas.
    bool startsHeadless(const Options&) const override { return false; }

    /// Opens the canvas's window for `program`, started for this page, and hands its turns
    /// to the page: one per animation frame, or, with --page-steps, only those that the page
    /// asks for. Does not return once the window is open (the window and its loop live on
    /// this call's stack); returns 1 when it cannot be opened.
    int run(ProgramStart& program);
};
