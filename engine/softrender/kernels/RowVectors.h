#pragma once

namespace engine {

/// Calls `step(at)` for each whole vector of lanes `L` in a row of `count` pixels, at least
/// one vector long: the last one ends at the row's end, overlapping the one before it when
/// the row is no multiple of the vector. For kernels whose output does not feed their input.
template <class L, class Step>
void forEachVector(int count, Step step) {
    const int last = count - L::kWidth;
    for (int i = 0; i < last; i += L::kWidth) {
        step(i);
    }
    step(last);
}

}  // namespace engine
