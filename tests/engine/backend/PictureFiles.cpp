/*
 * Paints test pictures from coloured rectangles into PNG files and reads PNG files back as pixels,
 * using SDL and SDL_image. Both directions free the surfaces they create before they return.
 */
#include "tests/engine/backend/PictureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

namespace backendtest {

bool writePng(const std::string& path, int width, int height, const std::vector<Patch>& patches) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    for (const Patch& p : patches) {
        SDL_Rect r{static_cast<int>(p.rect.origin.x), static_cast<int>(p.rect.origin.y),
                   static_cast<int>(p.rect.size.width), static_cast<int>(p.rect.size.height)};
        // SDL_FillRect() stores the colour without blending, so a later patch replaces what lies
        // beneath it, alpha included.
        SDL_FillRect(surface, &r,
                     SDL_MapRGBA(surface->format, p.color.r, p.color.g, p.color.b, p.color.a));
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

Picture::Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* surface =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    // SDL_FreeSurface() accepts null, so a failed load needs no branch of its own.
    SDL_FreeSurface(loaded);
    // The size stays 0 x 0 on failure, which is what isLoaded() goes by.
    if (!surface) {
        return;
    }
    m_width = surface->w;
    m_height = surface->h;
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y) {
        // Rows lie pitch bytes apart, which can be more than 4 * width because of padding.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < m_width; ++x) {
            const Uint8* p = row + 4 * x;  // RGBA32 is R, G, B, A in memory order
            m_pixels[y * m_width + x] = engine::Color4B(p[0], p[1], p[2], p[3]);
        }
    }
    SDL_FreeSurface(surface);
}

bool Picture::operator==(const Picture& other) const {
    return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
}

}  // namespace backendtest
