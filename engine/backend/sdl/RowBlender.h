#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

/// The inner loops of every software draw, each over one row of 32-bit pixels: premultiplied
/// ARGB pictures "over" a target, rounding every channel to the nearest value. One set is
/// plain C++, the others SIMD; all of them give the same pixels, so the fastest one the CPU
/// runs is used.
struct RowBlender {
    const char* name;
    /// Each of `count` pixels of `in` over the pixel of `out` at the same place.
    void (*over)(Uint32* out, const Uint32* in, int count);
    /// The same with each pixel of `in` first multiplied channel by channel by `factors`
    /// (a pixel of factors out of 255, see tintFactors()).
    void (*overTinted)(Uint32* out, const Uint32* in, int count, Uint32 factors);
    /// The one premultiplied pixel `colour` over each of `count` pixels of `out`.
    void (*overColour)(Uint32* out, int count, Uint32 colour);
    /// Each of `count` straight-alpha ARGB pixels of `in` premultiplied into `out`; pixels of
    /// `in` in ABGR order when `fromAbgr`. Returns whether every one of them is opaque.
    bool (*premultiply)(Uint32* out, const Uint32* in, int count, bool fromAbgr);

    /// The fastest blender this CPU runs: AVX2 where it has it, else SSE2, else plain.
    static const RowBlender& fastest();
    /// Every blender this CPU runs, the plain one first.
    static std::vector<const RowBlender*> available();
};

/// The straight-alpha ARGB pixel `argb` with its colour multiplied by its alpha.
Uint32 premultiplied(Uint32 argb);

/// What a premultiplied pixel is multiplied by to draw it tinted by `tint`: the colours by
/// the tint's colour and alpha, the alpha by its alpha, each out of 255, packed as ARGB.
Uint32 tintFactors(SDL_Color tint);

}  // namespace engine
