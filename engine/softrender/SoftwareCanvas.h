#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/softrender/FastPaths.h"
#include "engine/softrender/Mirroring.h"
#include "engine/softrender/PixelQuad.h"
#include "engine/softrender/PixelRect.h"
#include "engine/softrender/PixelTarget.h"

namespace engine {

struct PremultipliedPicture;
class SoftwarePicture;

/// The software renderer's drawing onto 32-bit pixels: every upright, turned, and mirrored
/// and turned picture and every upright fill, each row through the row function that the
/// table of fast paths gives for its source and transform. A frame is cleared to black
/// before its first draw, unless that draw covers the whole target with opaque pixels (a
/// screen's background).
class SoftwareCanvas {
public:
    /// Draws on `target` (not owned, outlives this) with the fast paths of this CPU.
    explicit SoftwareCanvas(const PixelTarget& target)
        : SoftwareCanvas(target, FastPaths::forThisCpu()) {}
    /// The same with `paths` (not owned, outlives this).
    SoftwareCanvas(const PixelTarget& target, const FastPaths& paths);

    /// Starts a frame; its clear waits for the first draw.
    void beginFrame() { m_clearDue = true; }
    /// Clears the target now if the frame's clear is still due: before another renderer
    /// draws on it, and at the frame's end.
    void clearIfDue() { settleClear(false); }
    /// Draws only inside `clip` (within the target) from now on.
    void setClip(const PixelRect& clip) { m_clip = clip.intersection(m_target.bounds()); }
    const PixelRect& clip() const { return m_clip; }

    /// Draws the `source` pixels of `picture` (origin top left) onto `quad`, multiplied by
    /// `tint`; false, drawing nothing, for what it leaves to the caller: a skewed quad, one
    /// turned larger than the kept copies, a source outside the picture.
    bool drawPicture(SoftwarePicture& picture, const PixelRect& source, const PixelQuad& quad,
                     const Color4B& tint);
    /// Fills `rect` with `colour`, blended by its alpha.
    void fill(const PixelRect& rect, const Color4B& colour);

private:
    /// Clears the target if the frame's clear is due, unless the first draw `covers` it all.
    void settleClear(bool covers);
    bool drawUpright(SoftwarePicture& picture, const PixelRect& source, const PixelRect& placed,
                     Mirroring mirroring, const Color4B& tint);
    bool drawTurned(SoftwarePicture& picture, const PixelRect& source, const PixelQuad& quad,
                    bool mirrored, const Color4B& tint);
    /// The `part` of `picture` one for one with its top left at (x, y); `kept` when the
    /// picture is a kept copy.
    void blendPart(const PremultipliedPicture& picture, const PixelRect& part, int x, int y,
                   const Color4B& tint, bool kept);
    /// The `part` of `picture` scaled to fill `placed`, mirrored as `mirroring` says, each
    /// pixel sampled as PremultipliedPicture::scaledPart() does.
    void blendScaled(const PremultipliedPicture& picture, const PixelRect& part,
                     const PixelRect& placed, Mirroring mirroring, const Color4B& tint);

    PixelTarget m_target;
    const FastPaths& m_paths;
    PixelRect m_clip;
    std::vector<uint32_t> m_scratch;  // a row of the target, for scaled rows
    bool m_clearDue = true;
};

}  // namespace engine
