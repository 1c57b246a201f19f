/*
 * Draws a single node under its parent's world transform, so its quads land where they would in
 * the scene.
 */
#include "tests/engine/fakes/RecordingRenderer.h"

#include "engine/scene/Node.h"

namespace fakes {

void RecordingRenderer::drawNode(engine::Node& node) {
    beginFrame();
    engine::AffineTransform parentToWorld;
    if (node.getParent()) {
        parentToWorld = node.getParent()->getNodeToWorldTransform();
    }
    node.visit(*this, parentToWorld);
}

}  // namespace fakes
