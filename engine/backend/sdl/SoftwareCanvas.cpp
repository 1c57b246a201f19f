/*
 * Draws textures and fills into the target surface, first settling whether the frame's pending
 * black clear is needed. drawTexture() sends axis-aligned quads to drawUpright() and turned
 * rectangles to drawTurned(), which blend premultiplied pixels from the texture's picture or its
 * kept copies. Where either refuses a source or finds no turned copy, it returns before
 * settleClear(), so the clear stays due for the next draw or clearIfDue().
 */
#include "engine/backend/sdl/SoftwareCanvas.h"

#include <cmath>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/SoftwareBlend.h"
#include "engine/backend/sdl/TurnedCopies.h"

namespace engine {

namespace {

SDL_Rect whole(const PremultipliedPicture& picture) {
    return SDL_Rect{0, 0, picture.width, picture.height};
}

}  // namespace

void SoftwareCanvas::settleClear(bool covers) {
    if (m_clearDue && !covers) {
        SDL_FillRect(m_target, nullptr, SDL_MapRGB(m_target->format, 0, 0, 0));
    }
    // Dropped even when the clear was skipped: a later clear would erase the draw that covered the
    // picture.
    m_clearDue = false;
}

// The rectangle may overhang: at (-5, -5) and 110 x 110 it covers a 100 x 100 target, as -5 + 110
// is 105.
bool SoftwareCanvas::coversAll(const SDL_Rect& rect) const {
    return rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= m_target->w &&
           rect.y + rect.h >= m_target->h;
}

bool SoftwareCanvas::drawTexture(SdlTexture& texture, const SDL_Rect& source, const PixelQuad& quad,
                                 SDL_Color tint) {
    if (quad.isAxisAligned()) {
        return drawUpright(texture, source, quad.bounds(), quad.flip(), tint);
    }
    return quad.isTurnedRect() && drawTurned(texture, source, quad, tint);
}

bool SoftwareCanvas::drawUpright(SdlTexture& texture, const SDL_Rect& source,
                                 const SDL_Rect& placed, SDL_RendererFlip flip, SDL_Color tint) {
    const PremultipliedPicture& picture = texture.premultiplied();
    if (!isPartOf(source, picture)) {
        return false;
    }
    // All three conditions are needed, or the last frame would show through.
    settleClear(picture.opaque && tint.a == 255 && coversAll(placed));
    if (flip == SDL_FLIP_NONE && placed.w == source.w && placed.h == source.h) {
        return blendOnto(m_target, picture, source, placed.x, placed.y, tint);
    }
    // Null the first time a size is asked for, and mirrored draws have no kept copies; both blend
    // from the picture below.
    const PremultipliedPicture* copy =
        flip == SDL_FLIP_NONE ? texture.turnedCopies().getScaled(source, placed.w, placed.h)
                              : nullptr;
    if (copy) {
        return blendOnto(m_target, *copy, whole(*copy), placed.x, placed.y, tint);
    }
    return blendScaledOnto(m_target, picture, source, placed, flip, tint);
}

bool SoftwareCanvas::drawTurned(SdlTexture& texture, const SDL_Rect& source, const PixelQuad& quad,
                                SDL_Color tint) {
    double degrees = 0;
    SDL_FRect unturned = quad.unturned(degrees);
    const PremultipliedPicture* copy =
        texture.turnedCopies().get(source, static_cast<int>(std::lround(unturned.w)),
                                   static_cast<int>(std::lround(unturned.h)), degrees);
    if (!copy) {
        return false;
    }
    settleClear(false);
    // The copy is larger than the unturned rectangle, so their centres are matched, not their
    // corners.
    float centreX = unturned.x + unturned.w / 2, centreY = unturned.y + unturned.h / 2;
    return blendOnto(m_target, *copy, whole(*copy),
                     static_cast<int>(std::lround(centreX - copy->width / 2.0f)),
                     static_cast<int>(std::lround(centreY - copy->height / 2.0f)), tint);
}

void SoftwareCanvas::fill(const SDL_Rect& rect, SDL_Color colour) {
    settleClear(colour.a == 255 && coversAll(rect));
    fillOnto(m_target, rect, colour);
}

}  // namespace engine
