/*
 * Fills a rectangle with one colour, kept in the node's ordinary colour, opacity and content size,
 * so later changes to those show at the next draw(). The create and init overloads all end in the
 * three-argument initWithColor().
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named with its class because init() is virtual: a plain init() would call this class's
    // override and come back here without end.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Goes after Layer::init(), which sets the size of the design area and would overwrite this
    // one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (getOpacity() == 0) {
        return;
    }
    const Size& size = getContentSize();
    const Color3B& c = getColor();
    renderer.drawSolid(Quad::of(Rect(0, 0, size.width, size.height), nodeToWorld),
                       Color4B(c.r, c.g, c.b, getOpacity()));
}

}  // namespace engine
