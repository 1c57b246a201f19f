#pragma once

#include <SDL.h>

#include <chrono>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace benchsupport {

/// What every frame figure is divided by: one SDL_RenderCopy of the 480 x 800 background
/// onto an SDL software renderer of its own, then its present, and nothing else.
class Floor {
public:
    /// Needs the texture loader installed, for the background's pixels.
    Floor()
        : m_background(engine::TextureCache::getInstance()->addImage("img/background.jpg")),
          m_picture(SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGB888)),
          m_renderer(SDL_CreateSoftwareRenderer(m_picture)),
          m_texture(SDL_CreateTextureFromSurface(
              m_renderer,
              dynamic_cast<engine::SdlTexture*>(m_background->getData())->getSurface())) {}
    ~Floor() {
        SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_picture);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    /// Draws one floor; returns the seconds it took.
    double time() {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    engine::RefPtr<engine::Texture2D> m_background;
    SDL_Surface* m_picture;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture;
};

}  // namespace benchsupport
