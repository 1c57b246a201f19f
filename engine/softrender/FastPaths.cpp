/*
 * Draws rows of pixels by pairing a row function, picked by source kind and transform, with one
 * set of kernels. Unscaled rows go straight to a kernel; scaled rows are first sampled into a
 * contiguous run, so the kernels never deal with scaling. The list of tables is built once,
 * plainest kernels first, and one table is then chosen from it for the whole process.
 */
#include "engine/softrender/FastPaths.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

void copyRow(const RowKernels& kernels, uint32_t* out, const RowSource& source, int count) {
    kernels.copy(out, source.pixels, count);
}

void overRow(const RowKernels& kernels, uint32_t* out, const RowSource& source, int count) {
    kernels.over(out, source.pixels, count);
}

void tintedRow(const RowKernels& kernels, uint32_t* out, const RowSource& source, int count) {
    kernels.overTinted(out, source.pixels, count, source.factors);
}

void fillRow(const RowKernels& kernels, uint32_t* out, const RowSource& source, int count) {
    kernels.overColour(out, count, source.colour);
}

/// The drawn pixels of a row scaled by a power of two, into `into`.
void repeated(uint32_t* into, const RowSource& source, int count) {
    // With skipped 1 and scaleShift 1, four drawn pixels read source pixels 0, 1, 1, 2: a row cut
    // on its left can start partway through a repeated pixel.
    for (int i = 0; i < count; ++i) {
        into[i] = source.pixels[(source.skipped + i) >> source.scaleShift];
    }
}

/// The drawn pixels of a row scaled in general, into `into`.
void gathered(uint32_t* into, const RowSource& source, int count) {
    for (int i = 0; i < count; ++i) {
        into[i] = source.pixels[source.columns[i]];
    }
}

using Sampler = void (*)(uint32_t*, const RowSource&, int);

// A scaled row of an opaque picture is its sampled pixels; any other is sampled into the
// scratch row and blended from there as an untransformed one.
template <Sampler sample>
void sampledCopyRow(const RowKernels&, uint32_t* out, const RowSource& source, int count) {
    // Writes straight to the target without blending, so it suits only pictures whose pixels are
    // all solid.
    sample(out, source, count);
}

template <Sampler sample>
void sampledOverRow(const RowKernels& kernels, uint32_t* out, const RowSource& source, int count) {
    // The scratch row must have room for count pixels; its old contents are overwritten.
    sample(source.scratch, source, count);
    kernels.over(out, source.scratch, count);
}

template <Sampler sample>
void sampledTintedRow(const RowKernels& kernels, uint32_t* out, const RowSource& source,
                      int count) {
    sample(source.scratch, source, count);
    kernels.overTinted(out, source.scratch, count, source.factors);
}

// Rows by source kind, then by transform: None, IntegerScale, KeptCopy, General.
constexpr RowFunction kRows[FastPaths::kKinds][FastPaths::kTransforms] = {
    {copyRow, sampledCopyRow<repeated>, copyRow, sampledCopyRow<gathered>},
    {overRow, sampledOverRow<repeated>, overRow, sampledOverRow<gathered>},
    {tintedRow, sampledTintedRow<repeated>, tintedRow, sampledTintedRow<gathered>},
    {fillRow, nullptr, nullptr, nullptr},
};

#if defined(POPRUSH_X86_KERNELS)
bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

const FastPaths& chosenPaths() {
    const std::vector<FastPaths>& tables = FastPaths::available();
    const char* wanted = std::getenv("POPRUSH_KERNELS");
    // An empty variable counts as unset.
    if (!wanted || !*wanted) {
        return tables.back();
    }
    for (const FastPaths& table : tables) {
        if (std::strcmp(table.kernels().name, wanted) == 0) {
            return table;
        }
    }
    log("renderer: no \"%s\" kernels on this CPU; drawing with \"%s\"", wanted,
        tables.back().kernels().name);
    return tables.back();
}

}  // namespace

FastPaths::FastPaths(const RowKernels& kernels) : m_kernels(&kernels) {}

const std::vector<FastPaths>& FastPaths::available() {
    // The vector never changes after this, so references to its elements stay valid. Its order
    // matters: chosenPaths() takes the last entry as the fastest.
    static const std::vector<FastPaths> tables = [] {
        std::vector<FastPaths> found{FastPaths(plainKernels())};
#if defined(POPRUSH_X86_KERNELS)
        found.emplace_back(sse2Kernels());
        if (hasAvx2()) {
            found.emplace_back(avx2Kernels());
        }
#endif
        return found;
    }();
    return tables;
}

const FastPaths& FastPaths::forThisCpu() {
    // The environment is read on the first call only; later changes to it have no effect.
    static const FastPaths& chosen = chosenPaths();
    return chosen;
}

RowPath FastPaths::find(SourceKind kind, Transform transform) const {
    // The enum values index the table directly, so their order must match its rows and columns. A
    // scaled Colour yields a null function, which callers must test for before calling the path.
    return RowPath{kRows[static_cast<int>(kind)][static_cast<int>(transform)], m_kernels};
}

}  // namespace engine
