#include "engine/backend/sdl/SdlTexture.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

SdlTexture::SdlTexture(SDL_Surface* surface) : m_surface(surface) {}

SdlTexture::~SdlTexture() {
    dropTexture();
    SDL_FreeSurface(m_surface);
}

namespace {

/// The software renderer's picture of `surface`, whose pixels are 32-bit in one of the
/// orders it reads (the loader makes them so), else converted first; an empty picture when
/// SDL cannot read them.
std::unique_ptr<SoftwarePicture> softwarePictureOf(SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    const StraightPixels::Order order =
        format == SDL_PIXELFORMAT_ABGR8888 ? StraightPixels::Order::Abgr
        : format == SDL_PIXELFORMAT_RGB888 ? StraightPixels::Order::Xrgb
                                           : StraightPixels::Order::Argb;
    SDL_Surface* readable =
        order != StraightPixels::Order::Argb || format == SDL_PIXELFORMAT_ARGB8888
            ? surface
            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    const bool locked = readable && SDL_LockSurface(readable) == 0;
    StraightPixels straight;
    if (locked) {
        straight = StraightPixels{static_cast<const uint32_t*>(readable->pixels), readable->w,
                                  readable->h, readable->pitch / 4, order};
    }
    auto picture = std::make_unique<SoftwarePicture>(straight);
    if (locked) {
        SDL_UnlockSurface(readable);
    }
    if (readable != surface) {
        SDL_FreeSurface(readable);
    }
    return picture;
}

}  // namespace

SoftwarePicture& SdlTexture::softwarePicture() {
    if (!m_software) {
        m_software = softwarePictureOf(m_surface);
    }
    return *m_software;
}

void SdlTexture::dropTexture() {
    // A texture whose renderer is gone was freed with it.
    if (m_texture && !m_rendererAlive.expired()) {
        SDL_DestroyTexture(m_texture);
    }
    m_texture = nullptr;
    m_renderer = nullptr;
    m_rendererAlive.reset();
}

SDL_Texture* SdlTexture::textureFor(SDL_Renderer* renderer, const std::weak_ptr<void>& alive) {
    // A live renderer has an address of its own, so the same address means the same one.
    bool sameRenderer = m_texture && m_renderer == renderer && !m_rendererAlive.expired();
    if (sameRenderer) {
        return m_texture;
    }
    dropTexture();
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_texture) {
        log("renderer: cannot make a texture of %d x %d: %s", m_surface->w, m_surface->h,
            SDL_GetError());
        return nullptr;
    }
    m_renderer = renderer;
    m_rendererAlive = alive;
    return m_texture;
}

}  // namespace engine
