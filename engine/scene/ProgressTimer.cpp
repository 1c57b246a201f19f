#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

float clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

Vec2 clampToUnit(const Vec2& v) {
    return Vec2(clamp(v.x, 0, 1), clamp(v.y, 0, 1));
}

}  // namespace

ProgressTimer::ProgressTimer(Sprite* sprite) : m_sprite(sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto* timer = new ProgressTimer(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = clampToUnit(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clampToUnit(rate);
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN compares false everywhere; it shows nothing rather than garbage.
    m_percentage = percentage == percentage ? clamp(percentage, 0, 100) : 0;
}

Rect ProgressTimer::getVisibleRect() const {
    float alpha = m_percentage / 100;
    // Along an axis with change rate 1 the bar spans alpha of the picture; with 0, all of it.
    Vec2 span(1 - m_barChangeRate.x + m_barChangeRate.x * alpha,
              1 - m_barChangeRate.y + m_barChangeRate.y * alpha);
    Vec2 low(m_midpoint.x * (1 - span.x), m_midpoint.y * (1 - span.y));
    const Size& size = getContentSize();
    return Rect(low.x * size.width, low.y * size.height, span.x * size.width, span.y * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = m_sprite->getTexture();
    if (!texture || m_sprite->getOpacity() == 0) {
        return;
    }
    // The visible part of the content box, within the part the pixels cover.
    Rect visible = getVisibleRect();
    const Rect& drawn = m_sprite->getDrawRect();
    float x0 = std::max(visible.getMinX(), drawn.getMinX());
    float x1 = std::min(visible.getMaxX(), drawn.getMaxX());
    float y0 = std::max(visible.getMinY(), drawn.getMinY());
    float y1 = std::min(visible.getMaxY(), drawn.getMaxY());
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Texture rows run top down, the content box bottom up.
    const Rect& pixels = m_sprite->getTextureRect();
    Rect source(pixels.getMinX() + (x0 - drawn.getMinX()),
                pixels.getMinY() + (drawn.getMaxY() - y1), x1 - x0, y1 - y0);
    renderer.drawTexture(*texture, source, Quad::of(Rect(x0, y0, x1 - x0, y1 - y0), nodeToWorld),
                         Color4B(m_sprite->getColor(), m_sprite->getOpacity()));
}

}  // namespace engine
