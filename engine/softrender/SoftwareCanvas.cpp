/*
 * Draws pictures and fills into a target it does not own, each cut to the current clip. The shape
 * of the quad picks the route: upright ones are blended straight, from a kept scaled copy or
 * scaled on the spot, turned ones come from a kept turned copy, and the rest are refused with
 * false. The frame's clear is put off until a draw settles it, and is skipped when that draw hides
 * the whole clip. Every route ends in a row function looked up once per draw and called for each
 * row with a RowSource.
 */
#include "engine/softrender/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/softrender/PixelMath.h"
#include "engine/softrender/PremultipliedPicture.h"
#include "engine/softrender/SoftwarePicture.h"

namespace engine {

namespace {

bool isPlain(const Color4B& tint) {
    // The AND of the four bytes is 255 only if each one is: a single 254 gives 254.
    return (tint.r & tint.g & tint.b & tint.a) == 255;
}

// The tint is tested first, since an opaque picture tinted with alpha 128 must be blended, not
// copied.
SourceKind kindOf(const PremultipliedPicture& picture, const Color4B& tint) {
    if (!isPlain(tint)) {
        return SourceKind::Tinted;
    }
    return picture.opaque ? SourceKind::Opaque : SourceKind::Alpha;
}

/// The power of two that `part` pixels are scaled by across to make `placed`, 0 for none.
int powerOfTwoScale(int placed, int part) {
    // Covers 2 to 16 times: 10 pixels placed on 40 give 2, while 3 times or the same size gives 0.
    for (int shift = 1; shift <= 4; ++shift) {
        if (placed == part << shift) {
            return shift;
        }
    }
    return 0;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(const PixelTarget& target, const FastPaths& paths)
    : m_target(target),
      m_paths(paths),
      m_clip(target.bounds()),
      m_scratch(static_cast<size_t>(target.width)) {}

void SoftwareCanvas::settleClear(bool covers) {
    // Must run before the draw writes its pixels. Only the clip is blackened, so what the target
    // holds outside it stays.
    if (m_clearDue && !covers) {
        for (int y = m_clip.y; y < m_clip.bottom(); ++y) {
            std::fill_n(m_target.row(y) + m_clip.x, m_clip.w, 0u);
        }
    }
    m_clearDue = false;
}

bool SoftwareCanvas::drawPicture(SoftwarePicture& picture, const PixelRect& source,
                                 const PixelQuad& quad, const Color4B& tint) {
    if (quad.isAxisAligned()) {
        return drawUpright(picture, source, quad.bounds(), quad.mirroring(), tint);
    }
    if (quad.isTurnedRect()) {
        return drawTurned(picture, source, quad, false, tint);
    }
    // isTurnedRect() refuses mirrored quads by the sign of their cross product. Swapping left and
    // right flips that sign, so a mirrored turned quad passes here and a skewed one still fails.
    const PixelQuad across = quad.mirroredAcross();
    return across.isTurnedRect() && drawTurned(picture, source, across, true, tint);
}

bool SoftwareCanvas::drawUpright(SoftwarePicture& picture, const PixelRect& source,
                                 const PixelRect& placed, Mirroring mirroring,
                                 const Color4B& tint) {
    const PremultipliedPicture& pixels = picture.pixels();
    // Refused before the clear is settled, so a false return leaves both the target and the
    // pending clear as they were.
    if (!pixels.holds(source)) {
        return false;
    }
    // Only the tint's alpha matters for covering: a red tint with alpha 255 still hides what lies
    // beneath.
    settleClear(pixels.opaque && tint.a == 255 && placed.contains(m_clip));
    if (!mirroring.any() && placed.w == source.w && placed.h == source.h) {
        blendPart(pixels, source, placed.x, placed.y, tint, false);
        return true;
    }
    // getScaled() is given no mirroring, so mirrored draws are always scaled on the spot, as are
    // those it returns no copy for.
    const PremultipliedPicture* copy =
        mirroring.any() ? nullptr : picture.copies().getScaled(source, placed.w, placed.h);
    if (copy) {
        blendPart(*copy, copy->bounds(), placed.x, placed.y, tint, true);
    } else {
        blendScaled(pixels, source, placed, mirroring, tint);
    }
    return true;
}

bool SoftwareCanvas::drawTurned(SoftwarePicture& picture, const PixelRect& source,
                                const PixelQuad& quad, bool mirrored, const Color4B& tint) {
    const PixelQuad::Turn turn = quad.turn();
    const PremultipliedPicture* copy = picture.copies().get(
        source, nearestPixel(turn.width), nearestPixel(turn.height), turn.degrees, mirrored);
    if (!copy) {
        return false;
    }
    // Turned draws never count as covering the clip, whatever their size.
    settleClear(false);
    const float centreX = turn.x + turn.width / 2, centreY = turn.y + turn.height / 2;
    // The copy may differ in size from the quad, so the two are matched by their centres: a copy
    // 31 wide around 50 starts at 34.5, rounded to 35.
    blendPart(*copy, copy->bounds(), nearestPixel(centreX - copy->width / 2.0f),
              nearestPixel(centreY - copy->height / 2.0f), tint, true);
    return true;
}

void SoftwareCanvas::blendPart(const PremultipliedPicture& picture, const PixelRect& part, int x,
                               int y, const Color4B& tint, bool kept) {
    const PixelRect area = PixelRect{x, y, part.w, part.h}.intersection(m_clip);
    if (area.isEmpty()) {
        return;
    }
    const RowPath row =
        m_paths.find(kindOf(picture, tint), kept ? Transform::KeptCopy : Transform::None);
    RowSource source;
    source.factors = tintFactors(tint);
    for (int r = area.y; r < area.bottom(); ++r) {
        // Skips what the clip cut off: with x at -5 and the clip starting at 0, each row starts 5
        // pixels into the part.
        source.pixels = picture.row(part.y + r - y) + part.x + area.x - x;
        row(m_target.row(r) + area.x, source, area.w);
    }
}

// Scaled pictures (a dialog popping in, tiles growing back) are drawn where they fall: the
// picture pixel of each target column and row is worked out once per draw.
void SoftwareCanvas::blendScaled(const PremultipliedPicture& picture, const PixelRect& part,
                                 const PixelRect& placed, Mirroring mirroring,
                                 const Color4B& tint) {
    const PixelRect area = placed.intersection(m_clip);
    if (area.isEmpty()) {
        return;
    }
    const std::vector<int> rows =
        nearestPixels(area.y - placed.y, area.h, placed.h, part.y, part.h, mirroring.vertical);
    RowSource source;
    source.factors = tintFactors(tint);
    source.scratch = m_scratch.data();
    // Only the width decides this, because the rows table handles any vertical scale. Mirroring
    // across reads columns backwards, so it needs the table of columns.
    source.scaleShift = mirroring.horizontal ? 0 : powerOfTwoScale(placed.w, part.w);
    source.skipped = area.x - placed.x;
    std::vector<int> columns;
    if (source.scaleShift == 0) {
        // The run starts at 0, not part.x, because source.pixels already points at the part's
        // first column.
        columns =
            nearestPixels(area.x - placed.x, area.w, placed.w, 0, part.w, mirroring.horizontal);
        source.columns = columns.data();
    }
    const RowPath row =
        m_paths.find(kindOf(picture, tint),
                     source.scaleShift > 0 ? Transform::IntegerScale : Transform::General);
    for (int r = 0; r < area.h; ++r) {
        source.pixels = picture.row(rows[r]) + part.x;
        row(m_target.row(area.y + r) + area.x, source, area.w);
    }
}

void SoftwareCanvas::fill(const PixelRect& rect, const Color4B& colour) {
    // Settled even when the fill misses the clip, so the clear is then done here.
    settleClear(colour.a == 255 && rect.contains(m_clip));
    const PixelRect area = rect.intersection(m_clip);
    if (area.isEmpty()) {
        return;
    }
    const RowPath row = m_paths.find(SourceKind::Colour, Transform::None);
    RowSource source;
    source.colour = premultipliedColour(colour);
    for (int r = area.y; r < area.bottom(); ++r) {
        row(m_target.row(r) + area.x, source, area.w);
    }
}

}  // namespace engine
