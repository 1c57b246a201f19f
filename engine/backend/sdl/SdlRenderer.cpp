/*
 * Draws textured and flat-coloured quads through SDL, either into a picture in memory or into a
 * window. With a picture, drawTexture and drawSolid only add to a retained frame, and endFrame
 * hands that frame the callback that does the SDL drawing; for a window, both draw with SDL at
 * once. A frame is beginFrame, then draws, then endFrame: beginFrame works out the scale that
 * turns design coordinates into pixels and drops cached fills of another size. SDL textures belong
 * to the renderer that made them, which fixes the order of destruction.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/softrender/PixelQuad.h"
#include "engine/softrender/RetainedFrame.h"
#include "engine/softrender/SoftwareCanvas.h"

namespace engine {

namespace {

SDL_FPoint point(const Vec2& corner) {
    return SDL_FPoint{corner.x, corner.y};
}

SDL_Rect sdlRect(const PixelRect& rect) {
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}

/// Two triangles over `quad`, texture corners from `source` in a `texSize` texture.
void drawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const PixelQuad& quad,
                  const SDL_Rect& source, const Size& texSize, SDL_Color color) {
    // Texture corners are fractions of the whole texture: a source 64 wide starting at x 32 in a
    // texture 128 wide gives u from 0.25 to 0.75. v0 is the upper row, so it goes with the quad's
    // top corners.
    float u0 = source.x / texSize.width, u1 = (source.x + source.w) / texSize.width;
    float v0 = source.y / texSize.height, v1 = (source.y + source.h) / texSize.height;
    SDL_Vertex vertices[4] = {{point(quad.topLeft), color, {u0, v0}},
                              {point(quad.topRight), color, {u1, v0}},
                              {point(quad.bottomLeft), color, {u0, v1}},
                              {point(quad.bottomRight), color, {u1, v1}}};
    // The two triangles share the diagonal from top right (1) to bottom left (2), so together they
    // cover the quad once.
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

PixelRect sourceRect(const Rect& source) {
    return PixelRect{nearestPixel(source.origin.x), nearestPixel(source.origin.y),
                     nearestPixel(source.size.width), nearestPixel(source.size.height)};
}

// The flags combine, so a quad mirrored both ways gets both; the cast is needed because or-ing
// enum values gives an int.
SDL_RendererFlip flipOf(Mirroring mirroring) {
    return static_cast<SDL_RendererFlip>((mirroring.horizontal ? SDL_FLIP_HORIZONTAL : 0) |
                                         (mirroring.vertical ? SDL_FLIP_VERTICAL : 0));
}

// A view of the surface's own memory, valid only while the surface lives. SDL gives the pitch in
// bytes and the view wants it in 32-bit pixels, so a pitch of 400 becomes a row step of 100.
PixelTarget pixelsOf(SDL_Surface* surface) {
    return PixelTarget{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                       surface->pitch / 4};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(const Size& pixels, const Size& design) {
    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!target) {
        log("renderer: cannot make a %d x %d picture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    // The software renderer draws into the surface but does not own it, so the surface is freed
    // separately, here on failure and otherwise in the destructor.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        log("renderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target, design));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, const Size& design) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("renderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // The null target is what marks a window renderer: it gets no canvas and no retained frame.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, design));
}

// The frame is built on the canvas, so m_canvas has to be declared before m_frame in the class:
// members are initialised in the order of declaration, not of this list.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const Size& design)
    : m_renderer(renderer),
      m_target(target),
      m_canvas(target ? std::make_unique<SoftwareCanvas>(pixelsOf(target)) : nullptr),
      m_frame(target ? std::make_unique<RetainedFrame>(*m_canvas, pixelsOf(target).bounds())
                     : nullptr),
      m_design(design) {}

// Fill textures go first, because destroying the renderer frees its textures and would leave the
// cache with dead pointers. The target goes after the renderer that draws into it. Either surface
// may be null, which SDL_FreeSurface accepts.
SdlRenderer::~SdlRenderer() {
    dropFillTextures();
    m_alive.reset();  // before SDL frees the textures made for this renderer
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_target);
    SDL_FreeSurface(m_kept);
}

Size SdlRenderer::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::string SdlRenderer::getName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 ? info.name : "";
}

// Design y grows upwards and pixel y downwards, hence the subtraction. With a design height of 320
// and a vertical scale of 2, y 320 lands on row 0, y 100 on row 440 and y 0 on row 640.
Vec2 SdlRenderer::designToPixel(const Vec2& point) const {
    return Vec2(point.x * m_scaleX, (m_design.height - point.y) * m_scaleY);
}

PixelQuad SdlRenderer::toPixels(const Quad& quad) const {
    return PixelQuad{designToPixel(quad.bottomLeft), designToPixel(quad.bottomRight),
                     designToPixel(quad.topLeft), designToPixel(quad.topRight)};
}

void SdlRenderer::beginFrame() {
    Size output = getOutputSize();
    // Worked out anew each frame, so a resized window is followed. The axes scale separately: a
    // different aspect ratio stretches the picture.
    m_scaleX = output.width / m_design.width;
    m_scaleY = output.height / m_design.height;
    if (output != m_fillSize) {
        dropFillTextures();
        m_fillSize = output;
    }
    if (m_frame) {
        m_frame->beginFrame();
        return;
    }
    // The draw colour is renderer state that drawSolidWithSdl changes, so it must be set to black
    // before each clear.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::afterSdlDraw() {
    // The canvas writes into the picture at once: what SDL queued must be there first.
    if (m_canvas) {
        SDL_RenderFlush(m_renderer);
    }
}

void SdlRenderer::drawTexture(const Texture2D& texture, const Rect& source, const Quad& quad,
                              const Color4B& tint) {
    // A texture whose data is null or not an SdlTexture gives null here and is skipped, as is a
    // fully transparent tint.
    auto* data = dynamic_cast<SdlTexture*>(texture.getData());
    if (!data || tint.a == 0) {
        return;
    }
    const PixelQuad pq = toPixels(quad);
    const PixelRect src = sourceRect(source);
    if (m_frame) {
        // Held until the frame is drawn; holding it changes none of the texture.
        RefPtr<Texture2D> held(const_cast<Texture2D*>(&texture));
        m_frame->add(RetainedFrame::Draw{held, &data->softwarePicture(), src, pq, tint});
        return;
    }
    drawTextureWithSdl(*data, texture.getContentSize(), src, pq, tint);
}

void SdlRenderer::drawTextureWithSdl(SdlTexture& data, const Size& textureSize,
                                     const PixelRect& source, const PixelQuad& quad,
                                     const Color4B& tint) {
    SDL_Texture* sdlTexture = data.textureFor(m_renderer, m_alive);
    if (!sdlTexture) {
        return;
    }
    drawWithSdl(sdlTexture, textureSize, sdlRect(source), quad, tint);
    afterSdlDraw();
}

// Takes the simplest SDL call the shape allows: a copy for an upright quad, a turning copy for a
// rotated rectangle, and two triangles for anything else, such as a skewed quad.
void SdlRenderer::drawWithSdl(SDL_Texture* texture, const Size& textureSize, const SDL_Rect& source,
                              const PixelQuad& quad, const Color4B& tint) {
    bool axisAligned = quad.isAxisAligned();
    if (!axisAligned && !quad.isTurnedRect()) {
        // The vertices carry the tint on this path. Modulation stays on a texture between draws,
        // so the tint of an earlier one is reset to 255.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        drawGeometry(m_renderer, texture, quad, source, textureSize,
                     SDL_Color{tint.r, tint.g, tint.b, tint.a});
        return;
    }
    // Modulation off (255) is what keeps the software blitter on its fast path.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (!axisAligned) {
        // Turned sprites and particles: SDL's turning copy is cheaper than its triangles.
        const PixelQuad::Turn turn = quad.turn();
        const SDL_FRect dst{turn.x, turn.y, turn.width, turn.height};
        // The null centre makes SDL turn the rectangle about its own middle.
        SDL_RenderCopyExF(m_renderer, texture, &source, &dst, turn.degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    const PixelRect bounds = quad.bounds();
    SDL_FRect dst{static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                  static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
    // The bounds no longer say which corner was which, so mirroring has to be passed on as a flip.
    SDL_RendererFlip flip = flipOf(quad.mirroring());
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_renderer, texture, &source, &dst);
    } else {
        SDL_RenderCopyExF(m_renderer, texture, &source, &dst, 0, nullptr, flip);
    }
}

void SdlRenderer::drawSolid(const Quad& quad, const Color4B& color) {
    if (color.a == 0) {
        return;
    }
    const PixelQuad pq = toPixels(quad);
    if (m_frame) {
        // The null texture is how endFrame tells a solid from a textured draw; the colour travels
        // as the tint.
        m_frame->add(RetainedFrame::Draw{RefPtr<Texture2D>(), nullptr, PixelRect{}, pq, color});
        return;
    }
    drawSolidWithSdl(pq, color);
}

void SdlRenderer::drawSolidWithSdl(const PixelQuad& pq, const Color4B& color) {
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    SDL_SetRenderDrawBlendMode(m_renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (pq.isAxisAligned()) {
        SDL_Rect rect = sdlRect(pq.bounds());
        // An opaque fill never makes a fill texture. A translucent one falls back to SDL's
        // rectangle fill when no texture can be made.
        if (color.a == 255 || !fillTranslucent(rect, color)) {
            SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(m_renderer, &rect);
        }
    } else {
        // Without a texture the source is unused, but drawGeometry still divides by the size, so
        // it is 1 by 1 rather than zero.
        drawGeometry(m_renderer, nullptr, pq, SDL_Rect{0, 0, 1, 1}, Size(1, 1), sdlColor);
    }
    afterSdlDraw();
}

bool SdlRenderer::fillTranslucent(const SDL_Rect& rect, const Color4B& color) {
    SDL_Texture* fill = fillTexture(color);
    if (!fill) {
        return false;
    }
    // Alpha is set per draw and not stored in the picture, so a fade from 10 to 250 in one colour
    // uses a single texture.
    SDL_SetTextureAlphaMod(fill, color.a);
    SDL_Rect source{0, 0, rect.w, rect.h};  // the same size: a plain copy, no scaling
    SDL_RenderCopy(m_renderer, fill, &source, &rect);
    return true;
}

// Finds or makes an output-sized texture of one colour; null on failure, which is not cached, so
// the next call tries again. The cache keeps ownership, and a later call may destroy the texture.
SDL_Texture* SdlRenderer::fillTexture(const Color4B& color) {
    // A handful of colours is all a game dims or fades with; a long run of others
    // starts the cache afresh rather than holding a picture for each.
    constexpr size_t kMostColours = 8;
    // Red 0x12, green 0x34 and blue 0x56 make the key 0x123456; alpha is left out because it does
    // not change the picture.
    uint32_t key = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    auto it = m_fillTextures.find(key);
    if (it != m_fillTextures.end()) {
        return it->second;
    }
    // With eight colours held, a ninth destroys them all before its own is added.
    if (m_fillTextures.size() >= kMostColours) {
        dropFillTextures();
    }
    int w = static_cast<int>(m_fillSize.width), h = static_cast<int>(m_fillSize.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        return nullptr;
    }
    // The surface has no alpha channel, so blending must be switched on for the alpha set in
    // fillTranslucent to count.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    m_fillTextures.emplace(key, texture);
    return texture;
}

void SdlRenderer::dropFillTextures() {
    for (auto& entry : m_fillTextures) {
        SDL_DestroyTexture(entry.second);
    }
    m_fillTextures.clear();
}

void SdlRenderer::endFrame() {
    if (m_frame) {
        m_frame->endFrame([this](const RetainedFrame::Draw& draw) {
            if (draw.texture) {
                // The cast needs no check here, as drawTexture adds only textures that passed the
                // same one.
                drawTextureWithSdl(*dynamic_cast<SdlTexture*>(draw.texture->getData()),
                                   draw.texture->getContentSize(), draw.source, draw.quad,
                                   draw.tint);
            } else {
                drawSolidWithSdl(draw.quad, draw.tint);
            }
        });
    }
    // The frame is read back before it is presented, since SDL does not promise the back buffer's
    // contents afterwards. One request keeps one frame, and it is used up even if reading fails.
    if (!m_target && m_keepFrame) {
        m_keepFrame = false;
        keepFrame();
    }
    SDL_RenderPresent(m_renderer);
}

bool SdlRenderer::keepFrame() {
    Size output = getOutputSize();
    int w = static_cast<int>(output.width), h = static_cast<int>(output.height);
    // The surface is reused while the output size stays the same. Its format must match the one
    // asked of SDL_RenderReadPixels, which writes straight into it.
    if (!m_kept || m_kept->w != w || m_kept->h != h) {
        SDL_FreeSurface(m_kept);
        m_kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    }
    if (!m_kept || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, m_kept->pixels,
                                        m_kept->pitch) != 0) {
        log("renderer: cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    return true;
}

// Has no effect on a window renderer, which has no retained frame.
void SdlRenderer::redrawOnlyWhatMoved(bool only) {
    if (m_frame) {
        m_frame->setRedrawsOnlyWhatMoved(only);
    }
}

std::vector<uint32_t> SdlRenderer::framePixels() const {
    std::vector<uint32_t> pixels;
    const PixelTarget target = m_target ? pixelsOf(m_target) : PixelTarget{};
    pixels.reserve(static_cast<size_t>(target.width) * target.height);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            // The top byte of this format carries no colour, so it is masked off: 0xFF102030 and
            // 0x00102030 both give 0x102030 and compare equal.
            pixels.push_back(target.row(y)[x] & 0xFFFFFF);
        }
    }
    return pixels;
}

bool SdlRenderer::savePng(const std::string& path) {
    // A picture in memory can be saved directly; a window has nothing to save until keepFrame has
    // made a copy.
    SDL_Surface* picture = m_target ? m_target : m_kept;
    if (!picture) {
        log("renderer: no frame kept to save as \"%s\"", path.c_str());
        return false;
    }
    if (IMG_SavePNG(picture, path.c_str()) != 0) {
        log("renderer: cannot save \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
