/*
 * Converts touches from window pixels to design units, keeps one Touch object per finger id from
 * began to ended or cancelled, and passes the steps to the director's event dispatcher. A later
 * step whose id has no stored touch is dropped. The surface attributes are kept outside the
 * instances, so they can be set before a view exists.
 */
#include "engine/director/View.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {
GLContextAttrs g_contextAttrs;
}

View::View(const std::string& name, const Rect& rect, float frameZoomFactor)
    : m_name(name),
      m_frameSize(rect.size),
      m_frameZoomFactor(frameZoomFactor),
      m_designSize(rect.size) {}

View* View::createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor) {
    auto* view = new View(name, rect, frameZoomFactor);
    // The new view lasts only until the pool is drained, so a caller that keeps it must retain it,
    // as Director::setView does.
    view->autorelease();
    return view;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;  // exact fit is the only policy
    m_designSize = Size(width, height);
}

Vec2 View::windowToDesign(const Vec2& pixel) const {
    // An empty window would mean a division by zero below.
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        return Vec2(0, 0);
    }
    float x = pixel.x * m_designSize.width / m_frameSize.width;
    // Flips the y axis: with a 960 x 640 window and a 480 x 320 design, pixel (240, 160) becomes
    // (120, 240).
    float y = m_designSize.height - pixel.y * m_designSize.height / m_frameSize.height;
    return Vec2(x, y);
}

void View::designTouchBegan(int id, const Vec2& point) {
    RefPtr<Touch> touch(new Touch(id, point));
    touch->release();  // the RefPtr holds the only reference
    m_touches[id] = touch;
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touch.get());
}

void View::designTouchMoved(int id, const Vec2& point) {
    if (RefPtr<Touch> touch = takeTouch(id, true)) {
        touch->moveTo(point);
        Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touch.get());
    }
}

void View::designTouchEnded(int id, const Vec2& point) {
    if (RefPtr<Touch> touch = takeTouch(id, false)) {
        touch->moveTo(point);
        Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touch.get());
    }
}

void View::designTouchCancelled(int id, const Vec2& point) {
    if (RefPtr<Touch> touch = takeTouch(id, false)) {
        touch->moveTo(point);
        Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(touch.get());
    }
}

RefPtr<Touch> View::takeTouch(int id, bool keep) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return RefPtr<Touch>();
    }
    RefPtr<Touch> touch = it->second;
    if (!keep) {
        // The touch leaves the map before the handlers run; the returned reference keeps it alive
        // until they are done.
        m_touches.erase(it);
    }
    return touch;
}

void View::keyReleased(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(key);
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}

GLContextAttrs View::getGLContextAttrs() {
    return g_contextAttrs;
}

}  // namespace engine
