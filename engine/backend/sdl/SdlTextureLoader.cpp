#include "engine/backend/sdl/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/render/BandedPng.h"
#endif

namespace engine {

namespace {

/// `surface` as 32-bit pixels (with alpha only when it has some), freeing the original;
/// null on failure. A picture with alpha stays in the byte order it was decoded in: drawing
/// premultiplies it from either order, and converting the sheet costs a sixth of its decode.
SDL_Surface* toDrawFormat(SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) &&
        !SDL_HasColorKey(surface)) {
        return surface;
    }
    bool hasAlpha = surface->format->Amask != 0 || SDL_HasColorKey(surface);
    format = hasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

/// The banded PNG in `bytes` decoded on threads of its own, its RGBA bytes as ABGR8888; null
/// when the bytes are no banded PNG, or a damaged one, for SDL_image to decode. A page has
/// no threads to spread a picture over, and its pictures come as BMPs.
SDL_Surface* decodeBanded(const void* bytes, size_t size) {
#if !defined(__EMSCRIPTEN__)
    std::optional<BandedPng> png = BandedPng::read(static_cast<const uint8_t*>(bytes), size);
    SDL_Surface* surface = png ? SDL_CreateRGBSurfaceWithFormat(0, png->width(), png->height(), 32,
                                                                SDL_PIXELFORMAT_ABGR8888)
                               : nullptr;
    if (surface &&
        !png->decode(static_cast<uint8_t*>(surface->pixels), static_cast<size_t>(surface->pitch))) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
#else
    (void)bytes, (void)size;
    return nullptr;
#endif
}

Texture2D* textureOf(SDL_Surface* surface, const std::string& path) {
    Size size(static_cast<float>(surface->w), static_cast<float>(surface->h));
    return Texture2D::create(size, std::make_unique<SdlTexture>(surface), path);
}

}  // namespace

SdlTextureLoader::SdlTextureLoader() {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
        log("backend: SDL_image cannot load PNG and JPEG: %s", IMG_GetError());
    }
    if (TTF_Init() != 0) {
        log("backend: SDL_ttf does not start: %s", TTF_GetError());
    }
}

SdlTextureLoader::~SdlTextureLoader() {
    for (auto& entry : m_decoding) {
        SDL_FreeSurface(entry.second.get().surface);  // started, never loaded
    }
    for (auto& entry : m_fonts) {
        TTF_CloseFont(entry.second);
    }
    // SDL_ttf counts its starts; SDL_image's start is process-wide and stays.
    TTF_Quit();
}

SdlTextureLoader::Decoded SdlTextureLoader::decode(const std::string& path) {
    size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes) {
        return {nullptr, "backend: cannot load image \"" + path + "\": " + SDL_GetError()};
    }
    SDL_Surface* loaded = decodeBanded(bytes, size);
    if (!loaded) {
        loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    }
    SDL_free(bytes);
    if (!loaded) {
        return {nullptr, "backend: cannot load image \"" + path + "\": " + IMG_GetError()};
    }
    SDL_Surface* surface = toDrawFormat(loaded);
    if (!surface) {
        return {nullptr, "backend: cannot convert image \"" + path + "\": " + SDL_GetError()};
    }
    return {surface, ""};
}

void SdlTextureLoader::startLoading(const std::string& path) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (m_decoding.count(path)) {
        return;
    }
    auto decodeThere = [path] {
        Decoded decoded = decode(path);
        SDL_TLSCleanup();  // SDL keeps the error text of a thread it did not start until told
        return decoded;
    };
    try {
        m_decoding.emplace(path, std::async(std::launch::async, decodeThere));
    } catch (const std::system_error&) {
        // No thread to spare: the image is decoded when it is loaded.
    }
#else
    (void)path;  // a page without threads decodes it when it is loaded
#endif
}

Texture2D* SdlTextureLoader::loadTexture(const std::string& path) {
    Decoded decoded;
    auto started = m_decoding.find(path);
    if (started != m_decoding.end()) {
        decoded = started->second.get();
        m_decoding.erase(started);
    } else {
        decoded = decode(path);
    }
    if (!decoded.surface) {
        logOnce("%s", decoded.failure.c_str());
        return nullptr;
    }
    return textureOf(decoded.surface, path);
}

Texture2D* SdlTextureLoader::renderText(const std::string& fontPath, float fontSize,
                                        const std::string& text, const Color3B& color) {
    TTF_Font* ttf = font(fontPath, static_cast<int>(std::lround(fontSize)));
    if (!ttf) {
        return nullptr;
    }
    if (text.empty()) {
        // Nothing to draw, but an empty label still has the font's line height.
        return Texture2D::create(Size(0, static_cast<float>(TTF_FontHeight(ttf))), nullptr);
    }
    SDL_Color fg{color.r, color.g, color.b, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), fg);
    if (!rendered) {
        log("backend: font \"%s\" cannot render text: %s", fontPath.c_str(), TTF_GetError());
        return nullptr;
    }
    SDL_Surface* surface = toDrawFormat(rendered);
    if (!surface) {
        log("backend: font \"%s\": cannot convert text: %s", fontPath.c_str(), SDL_GetError());
        return nullptr;
    }
    return textureOf(surface, "");
}

TTF_Font* SdlTextureLoader::font(const std::string& path, int points) {
    auto key = std::make_pair(path, points);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        return it->second;
    }
    if (points <= 0) {
        logOnce("backend: font \"%s\" asked for size %d", path.c_str(), points);
        return nullptr;
    }
    TTF_Font* opened = TTF_OpenFont(path.c_str(), points);
    if (!opened) {
        logOnce("backend: cannot open font \"%s\": %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    m_fonts.emplace(key, opened);
    return opened;
}

}  // namespace engine
