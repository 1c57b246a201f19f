#pragma once

#include <SDL.h>

#include "engine/backend/sdl/PixelQuad.h"

namespace engine {

class SdlTexture;

/// The picture an offscreen renderer draws on, and the draws it makes itself: every picture
/// and fill through the premultiplied blend of SoftwareBlend.h, from premultiplied copies
/// kept by each texture. A frame is cleared to black before its first draw, unless that
/// draw covers the whole picture with opaque pixels (a screen's background).
class SoftwareCanvas {
public:
    /// Draws on `target` (32-bit RGB, not owned, outlives this).
    explicit SoftwareCanvas(SDL_Surface* target) : m_target(target) {}

    /// Starts a frame; its clear waits for the first draw.
    void beginFrame() { m_clearDue = true; }
    /// Clears the picture now if the frame's clear is still due: before SDL draws on it,
    /// and at the frame's end.
    void clearIfDue() { settleClear(false); }
    /// Draws the `source` pixels of `texture` (origin top left) onto `quad`, multiplied by
    /// `tint`; false, drawing nothing, for what it leaves to SDL: a skewed quad, a mirrored
    /// and turned one, one turned larger than the kept copies, a source outside the picture.
    bool drawTexture(SdlTexture& texture, const SDL_Rect& source, const PixelQuad& quad,
                     SDL_Color tint);
    /// Fills `rect` with `colour`, blended by its alpha.
    void fill(const SDL_Rect& rect, SDL_Color colour);

private:
    /// Clears the picture if the frame's clear is due, unless the first draw `covers` it all.
    void settleClear(bool covers);
    /// Whether `rect` covers the whole picture.
    bool coversAll(const SDL_Rect& rect) const;
    bool drawUpright(SdlTexture& texture, const SDL_Rect& source, const SDL_Rect& placed,
                     SDL_RendererFlip flip, SDL_Color tint);
    bool drawTurned(SdlTexture& texture, const SDL_Rect& source, const PixelQuad& quad,
                    SDL_Color tint);

    SDL_Surface* m_target;
    bool m_clearDue = true;
};

}  // namespace engine
