#include "engine/backend/sdl/SdlTexture.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

SdlTexture::SdlTexture(SDL_Surface* surface) : m_surface(surface) {}

SdlTexture::~SdlTexture() {
    dropTexture();
    SDL_FreeSurface(m_surface);
}

const PremultipliedPicture& SdlTexture::premultiplied() {
    if (!m_premultiplied) {
        m_premultiplied = std::make_unique<PremultipliedPicture>(premultipliedCopy(m_surface));
    }
    return *m_premultiplied;
}

TurnedCopies& SdlTexture::turnedCopies() {
    if (!m_turned) {
        m_turned = std::make_unique<TurnedCopies>(premultiplied());
    }
    return *m_turned;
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
