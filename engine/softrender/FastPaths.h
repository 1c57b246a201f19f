#pragma once

#include <cstdint>
#include <vector>

#include "engine/softrender/RowSource.h"
#include "engine/softrender/kernels/RowKernels.h"

namespace engine {

/// What a draw puts on the target, as far as choosing its row function goes.
enum class SourceKind {
    Opaque,  // a picture whose every pixel is solid, untinted: a copy covers the target
    Alpha,   // a picture with translucent pixels, untinted
    Tinted,  // a picture multiplied by a tint
    Colour,  // one colour, a fill
};

/// How the picture's pixels reach the target's.
enum class Transform {
    None,          // one for one
    IntegerScale,  // each pixel repeated a whole number of times across (a power of two)
    KeptCopy,      // one for one from a copy kept already scaled and turned
    General,       // each drawn pixel sampled from its own column
};

/// One row of a draw: `count` pixels of `out` from `source`.
using RowFunction = void (*)(const RowKernels& kernels, uint32_t* out, const RowSource& source,
                             int count);

/// A row function with the kernels it runs.
struct RowPath {
    RowFunction function = nullptr;
    const RowKernels* kernels = nullptr;

    explicit operator bool() const { return function != nullptr; }
    void operator()(uint32_t* out, const RowSource& source, int count) const {
        function(*kernels, out, source, count);
    }
};

/// The table of the software renderer's fast paths: for each kind of source and transform
/// the row function that draws it, run over one set of kernels. The set is chosen once per
/// CPU; every entry draws the same pixels on every set.
class FastPaths {
public:
    /// The table over `kernels`.
    explicit FastPaths(const RowKernels& kernels);

    /// The table drawing uses: over the fastest kernels this CPU runs, or over the set that
    /// the environment variable POPRUSH_KERNELS names ("plain", "sse2", "avx2") when the
    /// CPU runs it (a name it does not run is logged once and the fastest used).
    static const FastPaths& forThisCpu();
    /// A table over every set of kernels this CPU runs, the plain one first.
    static const std::vector<FastPaths>& available();

    /// The row function for `kind` drawn through `transform`; empty for a colour that is
    /// anything but a plain fill.
    RowPath find(SourceKind kind, Transform transform) const;
    const RowKernels& kernels() const { return *m_kernels; }

    static constexpr int kKinds = 4;
    static constexpr int kTransforms = 4;

private:
    const RowKernels* m_kernels;
};

}  // namespace engine
