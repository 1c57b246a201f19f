#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/TextureData.h"

namespace engine {

/// An image loaded by the backend: its size in pixels and the backend's pixels.
class Texture2D : public Ref {
public:
    /// A new autoreleased texture that owns `data`; `data` may be null for a
    /// texture that is only measured (a backend without drawing).
    static Texture2D* create(const Size& pixelSize, std::unique_ptr<TextureData> data,
                             const std::string& path = "");

    /// Width and height in pixels (one pixel is one design unit).
    const Size& getContentSize() const { return m_pixelSize; }
    /// The file it came from, or "" for a texture made in memory (a text label).
    const std::string& getPath() const { return m_path; }
    /// The backend's pixels, owned by the texture; null when there are none.
    TextureData* getData() const { return m_data.get(); }

private:
    Texture2D(const Size& pixelSize, std::unique_ptr<TextureData> data, const std::string& path);

    Size m_pixelSize;
    std::unique_ptr<TextureData> m_data;
    std::string m_path;
};

}  // namespace engine
