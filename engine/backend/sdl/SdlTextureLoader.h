#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/render/TextureLoader.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Image and text loading with SDL_image and SDL_ttf. Needs no window, so
/// headless tests install it as they are: `TextureLoader::setInstance(&loader)`.
/// Images are kept in the pixel layout SDL's software blitter copies fastest.
class SdlTextureLoader : public TextureLoader {
public:
    /// Starts SDL_image and SDL_ttf; logs a line for each that fails.
    SdlTextureLoader();
    /// Closes the fonts it opened.
    ~SdlTextureLoader() override;
    SdlTextureLoader(const SdlTextureLoader&) = delete;
    SdlTextureLoader& operator=(const SdlTextureLoader&) = delete;

    Texture2D* loadTexture(const std::string& path) override;
    Texture2D* renderText(const std::string& fontPath, float fontSize, const std::string& text,
                          const Color3B& color) override;

private:
    /// The font at `path` in `points`, opened on first use and owned here; null on failure.
    TTF_Font* font(const std::string& path, int points);

    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
};

}  // namespace engine
