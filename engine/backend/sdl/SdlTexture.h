#pragma once

#include <memory>

#include "engine/render/TextureData.h"
#include "engine/softrender/SoftwarePicture.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// The pixels of one loaded image: an SDL surface, plus the SDL texture made
/// from it for the renderer that drew it last.
class SdlTexture : public TextureData {
public:
    /// Takes ownership of `surface` (not null).
    explicit SdlTexture(SDL_Surface* surface);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    /// The surface, owned by this object.
    SDL_Surface* getSurface() const { return m_surface; }
    /// The texture for `renderer`, made on first use and owned by this object;
    /// `alive` expires when that renderer goes, which also frees its textures.
    /// Null after logging a line when SDL cannot make it.
    SDL_Texture* textureFor(SDL_Renderer* renderer, const std::weak_ptr<void>& alive);
    /// The surface as the software renderer draws it, made on first use and owned by this
    /// object.
    SoftwarePicture& softwarePicture();

private:
    void dropTexture();

    SDL_Surface* m_surface;
    SDL_Texture* m_texture = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::weak_ptr<void> m_rendererAlive;
    std::unique_ptr<SoftwarePicture> m_software;
};

}  // namespace engine
