#pragma once

#include <cstdint>

namespace engine {

/// The shape every "over" kernel shares, for lanes `L`: each vector of `count` pixels of
/// `source` (what it puts on top, see OverKernel.h) blended over `out`. Where `kRuns`, a
/// vector of clear pixels leaves the target as it is and one of solid pixels covers it, each
/// the blend's own result without the blend: most of a sheet's pixels are clear or solid, in
/// runs.
///
/// The row's last pixels are one whole vector ending at its end, overlapping the one before
/// when the row is no multiple of the vector: it is blended first, from the target as it
/// was, and stored last, so the pixels both vectors hold get the same value twice. A row
/// shorter than one vector is loaded and stored partially. Either way every length runs in
/// the kernel's own registers, never through a narrower path. `source` is taken by value:
/// held here, it is known not to change as `out` is written, so what the loop reads of it
/// once (a fill's colour) is read once.
template <class L, bool kRuns, class Source>
void blendRow(uint32_t* out, const Source source, int count) {
    using Pixels = typename L::Pixels;
    auto blended = [](Pixels top, const uint32_t* under) {
        return kRuns && L::allSolid(top) ? top : L::over(top, L::load(under));
    };
    auto clear = [](Pixels top) { return kRuns && L::allClear(top); };
    if (count < L::kWidth) {
        if (count > 0) {
            const Pixels top = source.first(count);
            L::storeFirst(out, L::over(top, L::loadFirst(out, count, 0)), count);
        }
        return;
    }
    const int last = count - L::kWidth;
    const Pixels lastTop = source.at(last);
    const bool lastClear = clear(lastTop);
    const Pixels lastOut = lastClear ? lastTop : blended(lastTop, out + last);
    for (int i = 0; i < last; i += L::kWidth) {
        const Pixels top = source.at(i);
        if (!clear(top)) {
            L::store(out + i, blended(top, out + i));
        }
    }
    if (!lastClear) {
        L::store(out + last, lastOut);
    }
}

}  // namespace engine
