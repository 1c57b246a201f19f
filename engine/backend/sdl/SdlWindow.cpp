#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

/// Asks SDL for the surface the app asked for, used when the renderer draws with OpenGL.
void requestSurface(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(View& view) {
    requestSurface(View::getGLContextAttrs());
    const Size& frame = view.getFrameSize();
    float zoom = view.getFrameZoomFactor() > 0 ? view.getFrameZoomFactor() : 1.0f;
    int w = static_cast<int>(std::lround(frame.width * zoom));
    int h = static_cast<int>(std::lround(frame.height * zoom));
#ifdef __EMSCRIPTEN__
    // A page's canvas keeps its pixels and the page scales it; a resizable one would take
    // the size the page gives it.
    const Uint32 flags = 0;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
#endif
    SDL_Window* window = SDL_CreateWindow(view.getViewName().c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        log("window: cannot open a %d x %d window: %s", w, h, SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer =
        SdlRenderer::createForWindow(window, view.getDesignResolutionSize());
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    log("window: %d x %d, renderer \"%s\"", w, h, renderer->getName().c_str());
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(renderer), view));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, View& view)
    : m_window(window), m_renderer(std::move(renderer)), m_view(&view) {
    Size size = getSize();
    m_view->setFrameSize(size.width, size.height);
    m_nextFrame = SDL_GetPerformanceCounter();
}

SdlWindow::~SdlWindow() {
    m_renderer.reset();  // the renderer goes before its window
    SDL_DestroyWindow(m_window);
}

Size SdlWindow::getSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlWindow::pumpEvents() {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) {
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
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                if (m_traceInput) {
                    log("input: back key released");
                }
                m_view->keyReleased(KeyCode::BACK);
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlWindow::sendTouch(TouchStep step, int id, const Vec2& at) {
    if (m_traceInput) {
        static const char* const names[] = {"began", "moved", "ended"};
        Vec2 design = m_view->windowToDesign(at);
        log("input: touch %d %s at window (%.0f, %.0f), design (%.1f, %.1f)", id,
            names[static_cast<int>(step)], at.x, at.y, design.x, design.y);
    }
    switch (step) {
        case TouchStep::Began:
            m_view->touchBegan(id, at);
            break;
        case TouchStep::Moved:
            m_view->touchMoved(id, at);
            break;
        case TouchStep::Ended:
            m_view->touchEnded(id, at);
            break;
    }
}

void SdlWindow::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_view->setFrameSize(static_cast<float>(event.window.data1),
                                 static_cast<float>(event.window.data2));
            break;
        case SDL_WINDOWEVENT_LEAVE:
            endMouseTouch();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser tab out of sight
            endMouseTouch();
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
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
        m_lastMouse = at;
        endMouseTouch();
    }
}

void SdlWindow::endMouseTouch() {
    if (m_mouseDown) {
        m_mouseDown = false;
        sendTouch(TouchStep::Ended, 0, m_lastMouse);
    }
}

void SdlWindow::finger(const SDL_Event& event) {
    Size size = getSize();
    Vec2 at(event.tfinger.x * size.width, event.tfinger.y * size.height);
    auto it = m_fingers.find(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end()) {
            return;  // already down
        }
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
            sendTouch(TouchStep::Ended, it->second, at);
            m_fingers.erase(it);
        }
    }
}

void SdlWindow::enterBackground() {
    Application* app = Application::getInstance();
    if (!m_inBackground && app) {
        m_inBackground = true;
        app->applicationDidEnterBackground();
    }
}

void SdlWindow::enterForeground() {
    Application* app = Application::getInstance();
    if (m_inBackground && app) {
        m_inBackground = false;
        app->applicationWillEnterForeground();
    }
}

void SdlWindow::waitForNextFrame() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    double interval = Director::getInstance()->getAnimationInterval();
    m_nextFrame += static_cast<uint64_t>(interval * static_cast<double>(frequency));
    uint64_t now = SDL_GetPerformanceCounter();
    if (m_nextFrame > now) {
        SDL_Delay(static_cast<Uint32>((m_nextFrame - now) * 1000 / frequency));
    } else if (now - m_nextFrame > frequency / 4) {
        m_nextFrame = now;  // far behind (a stall): start counting afresh
    }
}

void SdlWindow::idle() {
    SDL_WaitEventTimeout(nullptr, 100);
    m_nextFrame = SDL_GetPerformanceCounter();
}

}  // namespace engine
