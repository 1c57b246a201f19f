#pragma once

class WindowLoop;

namespace engine {
class SdlWindow;
}

/// The game in a browser page (built with Emscripten only). The page's animation frames
/// call the window loop's turns; the page's size, its hidden and shown states and its back
/// gesture reach the game as a phone's screen, background, foreground and back key do; and
/// the writable directory, in memory, filled from the browser's storage before the game
/// starts, is saved back into it after the files the game writes (web/saves.js).
///
/// For the page's scripts, and the tests that drive it:
///     Module._poprush_run_frames(n)   runs n frames now (with --page-steps); returns the
///                                     frames run so far
///     Module._poprush_frame_count()   the frames run so far
///     Module._poprush_resize(w, h)    gives the canvas w x h pixels (its backing store)
///     Module._poprush_back_key()      releases the back key
///     Module.firstFrameAt             performance.now() when the first frame was drawn
///     Module.storage                  { copying, copies }: the saves to the browser's storage
///     Module.onGameStarted()          called once the game runs, to size the canvas
///     Module.onGameEnded()            called once the game has closed itself
///     Module.onScreenLabel(text)      called when the screen in play, in words, changes
class WebPage {
public:
    /// Makes every write of the game reach the browser's storage.
    static void keepWrites();
    /// Hands the turns of `loop` in `window` (both must live on; main's stack does, as this
    /// does not return) to the page: one per animation frame, or, with `pageSteps`, only
    /// those that the page asks for.
    [[noreturn]] static void run(WindowLoop& loop, engine::SdlWindow& window, bool pageSteps);
};
