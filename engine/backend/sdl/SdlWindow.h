#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/director/View.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// The game's window: made from the view's name and frame size, drawn by an
/// SdlRenderer, and the source of the view's input. The picture keeps the design's shape:
/// a window the player resizes to another shape is asked for the nearest size of that
/// shape, and while it has another (a window manager's maximised or tiled window, say) the
/// picture is the largest of that shape at its centre, black around it, and the view takes
/// its touches there; a page's canvas, which does not resize, keeps its size. The mouse is
/// touch 0 and always goes began -> moved -> ended (a touch still down when the mouse
/// leaves the window or the window loses focus is ended there); fingers are touches 1 and
/// up; Escape and the back key are key release BACK. Losing focus or being minimised is
/// the application's background call, coming back its foreground call.
class SdlWindow {
public:
    /// A window for `view` (retained) at its frame size times its zoom, with the surface
    /// attributes the app asked for (View::getGLContextAttrs()); from then on the window
    /// tells the view its size. Null after logging a line.
    static std::unique_ptr<SdlWindow> open(View& view);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The renderer drawing into this window, owned by it.
    SdlRenderer& getRenderer() { return *m_renderer; }
    /// The window's size in its own pixels.
    Size getSize() const;
    /// Shows the PNG of `size` bytes at `png` as the window's icon; false after logging a
    /// line when it cannot be read.
    bool setIcon(const unsigned char* png, std::size_t size);

    /// Hands every waiting event to handleEvent(); false once the window was closed.
    bool pumpEvents();
    /// Turns one SDL event into the view's input or an application call; false for quit.
    bool handleEvent(const SDL_Event& event);
    /// Gives the window `width` x `height` pixels (in a page: the canvas's backing store,
    /// which the page sizes to the screen's pixels) and fits the picture to them.
    void setSize(int width, int height);
    /// A release of the back key, as the keyboard's Escape and a phone's back key give (in a
    /// page, also the back gesture of an installed app).
    void releaseBackKey();
    /// Keeps the game in the background while `held` (a page on a phone held sideways, under
    /// a picture asking to turn it), whatever the window's own state; let go, the game comes
    /// back to the foreground unless the window itself is away.
    void holdInBackground(bool held);
    /// Waits until the next frame is due at the director's frame interval.
    void waitForNextFrame();
    /// Waits up to a tenth of a second for an event (while the game is in the background).
    void idle();
    /// Logs every touch step with its window and design position, and every release of the
    /// back key, from now on (when `on`).
    void setTraceInput(bool on) { m_traceInput = on; }

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, View& view);

    enum class TouchStep { Began, Moved, Ended };

    /// Hands one touch step at window pixel `at` to the view.
    void sendTouch(TouchStep step, int id, const Vec2& at);
    /// Lays the picture into a window of `width` x `height` pixels, and asks a resizable
    /// window of another shape for the design's.
    void fitTo(int width, int height);
    /// Makes SDL draw the renderer's frame, which fills the output, into the picture alone.
    void placeOutput(int width, int height);
    /// Asks once per size for the size of the design's shape nearest to `width` x `height`,
    /// unless the window manager holds the window maximised or full screen.
    void askForShape(int width, int height);
    void handleWindowEvent(const SDL_Event& event);
    void mouseButton(const SDL_Event& event);
    void finger(const SDL_Event& event);
    /// Ends touch 0 where the mouse was last seen, when it is down.
    void endMouseTouch();
    /// The window is out of sight or has lost focus (`away`), or is back.
    void setAway(bool away);
    /// Sends the application its background or foreground call when the two reasons to be
    /// in the background, away and held, have come to say otherwise than before.
    void followBackground();

    SDL_Window* m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    RefPtr<View> m_view;
    SDL_Point m_shape;        // the design's shape in whole numbers: 3 x 5 for 480 x 800
    bool m_keepsShape;        // a resizable window, asked back into shape
    SDL_Rect m_picture{};     // where the picture lies in the window
    SDL_Point m_askedFrom{};  // the last size asked to leave
    bool m_mouseDown = false;
    Vec2 m_lastMouse;
    std::map<int64_t, int> m_fingers;  // SDL finger id -> touch id
    bool m_away = false;               // out of sight, minimised or without focus
    bool m_held = false;               // held in the background by holdInBackground()
    bool m_inBackground = false;
    bool m_traceInput = false;
    uint64_t m_nextFrame = 0;
};

}  // namespace engine
