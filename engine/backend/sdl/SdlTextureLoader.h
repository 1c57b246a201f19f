#pragma once

#include <future>
#include <map>
#include <string>
#include <utility>

#include "engine/render/TextureLoader.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Image and text loading with SDL_image and SDL_ttf. Needs no window, so
/// headless tests install it as they are: `TextureLoader::setInstance(&loader)`.
/// Images are kept as 32-bit pixels, with an alpha channel only when they have one; one
/// started with startLoading() is decoded on a thread of its own.
class SdlTextureLoader : public TextureLoader {
public:
    /// Starts SDL_image and SDL_ttf; logs a line for each that fails.
    SdlTextureLoader();
    /// Closes the fonts it opened.
    ~SdlTextureLoader() override;
    SdlTextureLoader(const SdlTextureLoader&) = delete;
    SdlTextureLoader& operator=(const SdlTextureLoader&) = delete;

    Texture2D* loadTexture(const std::string& path) override;
    void startLoading(const std::string& path) override;
    Texture2D* renderText(const std::string& fontPath, float fontSize, const std::string& text,
                          const Color3B& color) override;

private:
    /// An image file read into 32-bit pixels: the surface, or null and the line that says why.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string failure;
    };
    /// Decodes the image at `path`; safe on any thread.
    static Decoded decode(const std::string& path);
    /// The font at `path` in `points`, opened on first use and owned here; null on failure.
    TTF_Font* font(const std::string& path, int points);

    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    std::map<std::string, std::future<Decoded>> m_decoding;  // by path, until loaded
};

}  // namespace engine
