#pragma once

#include <cstdint>

namespace engine {

/// The five inner loops of the software renderer, each over one row of 32-bit pixels, built
/// from one source per operation for one instruction set. Pictures are premultiplied ARGB;
/// every channel rounds to the nearest value, and every set gives the same pixels.
struct RowKernels {
    const char* name;
    /// Each of `count` pixels of `in` over the pixel of `out` at the same place.
    void (*over)(uint32_t* out, const uint32_t* in, int count);
    /// The same with each pixel of `in` first multiplied channel by channel by `factors`
    /// (a pixel of factors out of 255, see tintFactors()).
    void (*overTinted)(uint32_t* out, const uint32_t* in, int count, uint32_t factors);
    /// The one premultiplied pixel `colour` over each of `count` pixels of `out`.
    void (*overColour)(uint32_t* out, int count, uint32_t colour);
    /// Each of `count` straight-alpha pixels of `in` premultiplied into `out`; pixels of `in`
    /// in ABGR order when `fromAbgr`. Returns whether every one of them is opaque.
    bool (*premultiply)(uint32_t* out, const uint32_t* in, int count, bool fromAbgr);
    /// Each of `count` pixels of `in` copied onto `out`.
    void (*copy)(uint32_t* out, const uint32_t* in, int count);
};

/// The kernels in plain C++, for any CPU.
const RowKernels& plainKernels();
/// The kernels on SSE2 and on AVX2 (x86-64 only; the AVX2 set only where the CPU has it).
const RowKernels& sse2Kernels();
const RowKernels& avx2Kernels();

}  // namespace engine
