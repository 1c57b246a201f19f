#pragma once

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
/// SdlRenderer, and the source of the view's input. The mouse is touch 0 and
/// always goes began -> moved -> ended (a touch still down when the mouse leaves
/// the window or the window loses focus is ended there); fingers are touches
/// 1 and up; Escape and the back key are key release BACK. Losing focus or being
/// minimised is the application's background call, coming back its foreground call.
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

    /// Hands every waiting event to handleEvent(); false once the window was closed.
    bool pumpEvents();
    /// Turns one SDL event into the view's input or an application call; false for quit.
    bool handleEvent(const SDL_Event& event);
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
    void handleWindowEvent(const SDL_Event& event);
    void mouseButton(const SDL_Event& event);
    void finger(const SDL_Event& event);
    /// Ends touch 0 where the mouse was last seen, when it is down.
    void endMouseTouch();
    void enterBackground();
    void enterForeground();

    SDL_Window* m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    RefPtr<View> m_view;
    bool m_mouseDown = false;
    Vec2 m_lastMouse;
    std::map<int64_t, int> m_fingers;  // SDL finger id -> touch id
    bool m_inBackground = false;
    bool m_traceInput = false;
    uint64_t m_nextFrame = 0;
};

}  // namespace engine
