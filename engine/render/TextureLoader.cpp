/*
 * Keeps the installed loader as a plain process-wide pointer; replacing it deletes nothing.
 */
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {
TextureLoader* g_loader = nullptr;
}

TextureLoader* TextureLoader::getInstance() {
    return g_loader;
}

void TextureLoader::setInstance(TextureLoader* loader) {
    g_loader = loader;
}

}  // namespace engine
