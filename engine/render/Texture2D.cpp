/*
 * Builds autoreleased textures that take over the backend's pixels.
 */
#include "engine/render/Texture2D.h"

namespace engine {

Texture2D::Texture2D(const Size& pixelSize, std::unique_ptr<TextureData> data,
                     const std::string& path)
    : m_pixelSize(pixelSize), m_data(std::move(data)), m_path(path) {}

Texture2D* Texture2D::create(const Size& pixelSize, std::unique_ptr<TextureData> data,
                             const std::string& path) {
    // Ownership passes through the constructor into m_data, so the pixels are deleted with the
    // texture.
    auto* texture = new Texture2D(pixelSize, std::move(data), path);
    texture->autorelease();
    return texture;
}

}  // namespace engine
