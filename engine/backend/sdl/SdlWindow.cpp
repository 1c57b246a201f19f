/*
 * Opens a window with its renderer, keeps the design's picture centred in it at the design's
 * shape, and turns SDL's events into touches, back key releases and background changes. pumpEvents
 * drains the queue through handleEvent, which passes window, mouse and finger events to their
 * handlers. Each size goes through fitTo, which sets m_picture, the rectangle that both the
 * drawing and the touch positions are based on. Positions stay in window units until sendTouch
 * makes them relative to that picture. waitForNextFrame and idle share one clock, m_nextFrame.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

/// Asks SDL for the surface the app asked for, used when the renderer draws with OpenGL.
void requestSurface(const GLContextAttrs& attrs) {
    // SDL applies these attributes to windows created later, so open() calls this before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

/// The shape of `design` in whole numbers: 480 x 800 is 3 x 5.
SDL_Point shapeOf(const Size& design) {
    // At least 1 each, so that neither the divisions here nor those by the shape later meet a
    // zero.
    int w = std::max(1, static_cast<int>(std::lround(design.width)));
    int h = std::max(1, static_cast<int>(std::lround(design.height)));
    int common = std::gcd(w, h);
    return SDL_Point{w / common, h / common};
}

/// The largest rectangle of `shape` in `width` x `height`, at its centre.
SDL_Rect pictureIn(SDL_Point shape, int width, int height) {
    int w = width, h = height;
    // Compares the two width-to-height ratios without dividing. For shape 3 x 5 in 600 x 800, 3000
    // is more than 2400, so the height is the limit: the picture is 480 x 800 at (60, 0).
    if (static_cast<long>(width) * shape.y <= static_cast<long>(height) * shape.x) {
        h = static_cast<int>(std::lround(static_cast<double>(width) * shape.y / shape.x));
    } else {
        w = static_cast<int>(std::lround(static_cast<double>(height) * shape.x / shape.y));
    }
    return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

/// The multiple of `shape` nearest to `width` x `height`, no larger than `room`.
SDL_Point nearestSize(SDL_Point shape, int width, int height, SDL_Point room) {
    // The multiple k with the least squared distance to the size is its projection onto the shape.
    // For 3 x 5 and 600 x 800 that is (1800 + 4000) / 34 = 170.6, so k is 171 and the size 513 x
    // 855.
    double along = static_cast<double>(shape.x) * width + static_cast<double>(shape.y) * height;
    long k = std::lround(along / (shape.x * shape.x + shape.y * shape.y));
    // The lower bound is applied last, so a room smaller than one shape still gives k = 1, never
    // zero or less. In a room of 1000 x 840 the 171 above becomes 168, which gives 504 x 840.
    k = std::max(1L, std::min({k, static_cast<long>(room.x / shape.x),
                               static_cast<long>(room.y / shape.y)}));
    return SDL_Point{static_cast<int>(k) * shape.x, static_cast<int>(k) * shape.y};
}

/// The room a window has on its display inside its borders; unbounded when SDL cannot tell.
SDL_Point roomFor(SDL_Window* window) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) {
        return SDL_Point{INT_MAX, INT_MAX};
    }
    // The call's result is not checked: borders SDL cannot tell count as zero.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    return SDL_Point{usable.w - left - right, usable.h - top - bottom};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(View& view) {
    requestSurface(View::getGLContextAttrs());
    const Size& frame = view.getFrameSize();
    // A zoom of zero or less counts as 1. A frame of 480 x 800 at zoom 1.5 opens as 720 x 1200.
    float zoom = view.getFrameZoomFactor() > 0 ? view.getFrameZoomFactor() : 1.0f;
    int w = static_cast<int>(std::lround(frame.width * zoom));
    int h = static_cast<int>(std::lround(frame.height * zoom));
#ifdef __EMSCRIPTEN__
    // A page's canvas keeps its pixels and the page scales it; a resizable one would take
    // the size the page gives it. The page keeps its own title: SDL would hand the view's
    // to the browser's tab.
    const Uint32 flags = 0;
    const char* title = nullptr;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    const char* title = view.getViewName().c_str();
#endif
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        log("window: cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer =
        SdlRenderer::createForWindow(window, view.getDesignResolutionSize());
    if (!renderer) {
        // The renderer would not have owned the window, so it is destroyed here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    log("window: %d x %d, renderer \"%s\"", w, h, renderer->getName().c_str());
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(renderer), view));
}

// Keeps a pointer to `view`, which must outlive the window. Only a resizable window is ever asked
// to change to the design's shape.
SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, View& view)
    : m_window(window),
      m_renderer(std::move(renderer)),
      m_view(&view),
      m_shape(shapeOf(view.getDesignResolutionSize())),
      m_keepsShape((SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0) {
    // The size is read back from SDL, since the window may not have got the one it was created
    // with.
    Size size = getSize();
    fitTo(static_cast<int>(size.width), static_cast<int>(size.height));
    m_nextFrame = SDL_GetPerformanceCounter();
}

SdlWindow::~SdlWindow() {
    m_renderer.reset();  // the renderer goes before its window
    SDL_DestroyWindow(m_window);
}

bool SdlWindow::setIcon(const unsigned char* png, std::size_t size) {
    // The 1 makes SDL_image close the stream; the bytes in `png` stay the caller's.
    SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(png, static_cast<int>(size)), 1);
    if (!icon) {
        log("window: cannot read the icon: %s", IMG_GetError());
        return false;
    }
    // SDL keeps a copy of its own, so the surface can be freed right after.
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
    return true;
}

// In window units, as mouse events are; the renderer's output size is in pixels and can differ.
Size SdlWindow::getSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlWindow::pumpEvents() {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) {
        // handleEvent stands first so that it runs for the events after a quit too; the other way
        // round, && would skip them.
        running = handleEvent(event) && running;
    }
    return running;
}

bool SdlWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            endMouseTouch();
            return false;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event);
            break;
        case SDL_MOUSEMOTION:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (m_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                // Kept because a touch can also end on an event that carries no position, such as
                // the focus being lost.
                m_lastMouse =
                    Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                sendTouch(TouchStep::Moved, 0, m_lastMouse);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event);
            break;
        // Acts on the release, which comes once, while a key held down repeats its press.
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                releaseBackKey();
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlWindow::setSize(int width, int height) {
    SDL_SetWindowSize(m_window, width, height);
    // Fits at once instead of waiting for SDL's size event; if the window ends up at another size,
    // that event fits it again.
    fitTo(width, height);
}

void SdlWindow::releaseBackKey() {
    if (m_traceInput) {
        log("input: back key released");
    }
    m_view->keyReleased(KeyCode::BACK);
}

// `at` is in window units and the view's frame is the picture alone, so the picture's corner is
// subtracted. With the picture at (60, 0), x = 300 becomes 240, and x = 30, on the left bar, is
// passed on as -30.
void SdlWindow::sendTouch(TouchStep step, int id, const Vec2& at) {
    const Vec2 inPicture(at.x - static_cast<float>(m_picture.x),
                         at.y - static_cast<float>(m_picture.y));
    if (m_traceInput) {
        // Indexed by `step`, so the names must stay in the order of TouchStep.
        static const char* const names[] = {"began", "moved", "ended"};
        Vec2 design = m_view->windowToDesign(inPicture);
        log("input: touch %d %s at window (%.0f, %.0f), design (%.1f, %.1f)", id,
            names[static_cast<int>(step)], at.x, at.y, design.x, design.y);
    }
    switch (step) {
        case TouchStep::Began:
            m_view->touchBegan(id, inPicture);
            break;
        case TouchStep::Moved:
            m_view->touchMoved(id, inPicture);
            break;
        case TouchStep::Ended:
            m_view->touchEnded(id, inPicture);
            break;
    }
}

void SdlWindow::fitTo(int width, int height) {
    // The last picture stays in place, and placeOutput never divides by zero.
    if (width <= 0 || height <= 0) {
        return;  // nothing to show
    }
    m_picture = pictureIn(m_shape, width, height);
    m_view->setFrameSize(static_cast<float>(m_picture.w), static_cast<float>(m_picture.h));
    placeOutput(width, height);
    if (m_picture.w == width && m_picture.h == height) {
        m_askedFrom = SDL_Point{0, 0};  // in shape: a later size is asked about afresh
    } else if (m_keepsShape) {
        askForShape(width, height);
    }
}

// The renderer draws the design stretched over the whole output; SDL's scale shrinks that
// onto the picture and its viewport moves it there (SDL clears the whole output, bars too).
void SdlWindow::placeOutput(int width, int height) {
    SDL_Renderer* renderer = SDL_GetRenderer(m_window);
    if (m_picture.w == width && m_picture.h == height) {
        // Scale and viewport stay set on SDL's renderer, so those of an earlier letterboxed size
        // must be undone.
        SDL_RenderSetScale(renderer, 1, 1);
        SDL_RenderSetViewport(renderer, nullptr);
        return;
    }
    Size output = m_renderer->getOutputSize();
    float scaleX = static_cast<float>(m_picture.w) / static_cast<float>(width);
    float scaleY = static_cast<float>(m_picture.h) / static_cast<float>(height);
    float pixelsX = output.width / static_cast<float>(width);
    float pixelsY = output.height / static_cast<float>(height);
    // Set before the viewport, which SDL converts with the scale in force. For a 480 x 800 picture
    // in a 600 x 800 window with as many pixels, scaleX is 0.8 and the viewport's x is 60 / 0.8 =
    // 75, which lands on pixel 60.
    SDL_RenderSetScale(renderer, scaleX, scaleY);
    // The viewport is given in scaled units.
    SDL_Rect viewport{static_cast<int>(std::lround(m_picture.x * pixelsX / scaleX)),
                      static_cast<int>(std::lround(m_picture.y * pixelsY / scaleY)),
                      static_cast<int>(output.width), static_cast<int>(output.height)};
    SDL_RenderSetViewport(renderer, &viewport);
}

void SdlWindow::askForShape(int width, int height) {
    if ((SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0 ||
        (m_askedFrom.x == width && m_askedFrom.y == height)) {
        return;  // the window manager's size: the picture stays letterboxed
    }
    // Each size is asked about once, so a window manager that insists on it does not start an
    // endless exchange. A granted multiple of the shape fills the window exactly, and fitTo then
    // clears this.
    m_askedFrom = SDL_Point{width, height};
    SDL_Point size = nearestSize(m_shape, width, height, roomFor(m_window));
    log("window: %d x %d is not the game's shape, asking for %d x %d", width, height, size.x,
        size.y);
    SDL_SetWindowSize(m_window, size.x, size.y);
}

void SdlWindow::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Sent for SDL_SetWindowSize as well as for the user's resizing, so the answer to
            // askForShape arrives here too.
            fitTo(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            endMouseTouch();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser tab out of sight
            // The touch ends first, so the view hears of it before the app enters the background.
            endMouseTouch();
            setAway(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            setAway(false);
            break;
        default:
            break;
    }
}

void SdlWindow::mouseButton(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    Vec2 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        endMouseTouch();  // a press whose release never came
        m_mouseDown = true;
        m_lastMouse = at;
        sendTouch(TouchStep::Began, 0, at);
    } else if (m_mouseDown) {
        // The touch ends where the button was released, not at the last motion.
        m_lastMouse = at;
        endMouseTouch();
    }
}

void SdlWindow::endMouseTouch() {
    if (m_mouseDown) {
        // Cleared before sending, so that a call coming back here meanwhile does not end the touch
        // twice.
        m_mouseDown = false;
        sendTouch(TouchStep::Ended, 0, m_lastMouse);
    }
}

void SdlWindow::finger(const SDL_Event& event) {
    Size size = getSize();
    // SDL gives finger positions as fractions of the window: 0.5 across 600 is 300.
    Vec2 at(event.tfinger.x * size.width, event.tfinger.y * size.height);
    auto it = m_fingers.find(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) {
            return;  // already down
        }
        // Ids start at 1 because the mouse has 0, and go one above the highest still down. With 1
        // and 2 down and 1 lifted, the next finger gets 3; once all are lifted, 1 again.
        int id = 1;
        for (const auto& entry : m_fingers) {
            id = std::max(id, entry.second + 1);
        }
        m_fingers.emplace(event.tfinger.fingerId, id);
        sendTouch(TouchStep::Began, id, at);
    } else if (it != m_fingers.end()) {
        if (event.type == SDL_FINGERMOTION) {
            sendTouch(TouchStep::Moved, it->second, at);
        } else {
            // Sent before the erase, which would invalidate `it`.
            sendTouch(TouchStep::Ended, it->second, at);
            m_fingers.erase(it);
        }
    }
}

void SdlWindow::holdInBackground(bool held) {
    // Kept apart from m_away: the app is in the background while either is set, so regaining the
    // focus does not end a hold.
    m_held = held;
    followBackground();
}

void SdlWindow::setAway(bool away) {
    m_away = away;
    followBackground();
}

void SdlWindow::followBackground() {
    Application* app = Application::getInstance();
    const bool background = m_away || m_held;
    // One switch can bring several window events, and only a real change reaches the app. With no
    // app yet, m_inBackground stays as it was, so a later call can still report the change.
    if (!app || background == m_inBackground) {
        return;
    }
    m_inBackground = background;
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void SdlWindow::waitForNextFrame() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    double interval = Director::getInstance()->getAnimationInterval();
    // Counts from the last due time, not from now, so one late frame shortens the next wait
    // instead of delaying all that follow.
    m_nextFrame += static_cast<uint64_t>(interval * static_cast<double>(frequency));
    uint64_t now = SDL_GetPerformanceCounter();
    if (m_nextFrame > now) {
        // Whole milliseconds, rounded down: 16.67 ms left waits 16. The due time itself is
        // unchanged, so the lost fractions do not add up.
        SDL_Delay(static_cast<Uint32>((m_nextFrame - now) * 1000 / frequency));
    } else if (now - m_nextFrame > frequency / 4) {
        m_nextFrame = now;  // far behind (a stall): start counting afresh
    }
}

void SdlWindow::idle() {
    // Returns at the first event or after 100 ms; the null leaves the event queued for pumpEvents.
    SDL_WaitEventTimeout(nullptr, 100);
    // Time spent idle is not lateness to be caught up.
    m_nextFrame = SDL_GetPerformanceCounter();
}

}  // namespace engine
