#pragma once

#include <map>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/director/GLContextAttrs.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

namespace engine {

/// The window (or phone screen) the game is shown in, and the design
/// resolution fitted to it. Input arrives here in window pixels, origin at the
/// top left, and leaves in design units, origin at the bottom left.
class View : public Ref {
public:
    /// A new autoreleased view named `name` with a window of `rect` pixels
    /// shown at `frameZoomFactor`.
    static View* createWithRect(const std::string& name, const Rect& rect,
                                float frameZoomFactor = 1.0f);

    const std::string& getViewName() const { return m_name; }
    /// The window's size in pixels; the backend updates it when the window is resized.
    const Size& getFrameSize() const { return m_frameSize; }
    void setFrameSize(float width, float height) { m_frameSize = Size(width, height); }
    float getFrameZoomFactor() const { return m_frameZoomFactor; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    /// The part of the design area that is visible: all of it with exact fit.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }

    /// A window pixel position as a design position.
    Vec2 windowToDesign(const Vec2& pixel) const;

    /// Touch steps in window pixels; `id` tells fingers apart.
    void touchBegan(int id, const Vec2& pixel) { designTouchBegan(id, windowToDesign(pixel)); }
    void touchMoved(int id, const Vec2& pixel) { designTouchMoved(id, windowToDesign(pixel)); }
    void touchEnded(int id, const Vec2& pixel) { designTouchEnded(id, windowToDesign(pixel)); }
    void touchCancelled(int id, const Vec2& pixel) {
        designTouchCancelled(id, windowToDesign(pixel));
    }
    /// The same steps already in design units (tests place touches exactly).
    void designTouchBegan(int id, const Vec2& point);
    void designTouchMoved(int id, const Vec2& point);
    void designTouchEnded(int id, const Vec2& point);
    void designTouchCancelled(int id, const Vec2& point);
    /// A key coming up.
    void keyReleased(KeyCode key);

    /// The surface attributes the app asked for before the view was made.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    View(const std::string& name, const Rect& rect, float frameZoomFactor);

    /// The touch `id`, or null when it never began; it leaves the map on end.
    RefPtr<Touch> takeTouch(int id, bool keep);

    std::string m_name;
    Size m_frameSize;
    float m_frameZoomFactor;
    Size m_designSize;
    std::map<int, RefPtr<Touch>> m_touches;
};

}  // namespace engine
