#pragma once

#include <cstdint>

#include "engine/softrender/kernels/RowVectors.h"

namespace engine {

/// Each of `count` pixels of `in` copied onto `out`, which it does not overlap.
template <class L>
void copyRow(uint32_t* out, const uint32_t* in, int count) {
    if (count < L::kWidth) {
        if (count > 0) {
            L::storeFirst(out, L::loadFirst(in, count, 0), count);
        }
        return;
    }
    forEachVector<L>(count, [&](int at) { L::store(out + at, L::load(in + at)); });
}

}  // namespace engine
