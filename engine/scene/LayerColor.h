#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour; by default fully transparent black, the
/// size of the design area.
class LayerColor : public Layer {
public:
    /// A new autoreleased transparent layer, or null.
    static LayerColor* create();
    /// A new autoreleased layer of `color`, the size of the design area.
    static LayerColor* create(const Color4B& color);
    /// A new autoreleased layer of `color` and the given size.
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    /// Sets colour and opacity from `color`; false when the layer cannot be used.
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
