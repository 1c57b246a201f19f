#pragma once

namespace engine {

/// The backend's own pixels behind a texture (an SDL surface, a GPU texture);
/// the engine only keeps it alive and hands it back to the backend to draw.
class TextureData {
public:
    virtual ~TextureData() = default;
};

}  // namespace engine
