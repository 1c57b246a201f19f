#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/softrender/PixelMath.h"

namespace softrendertest {

/// Rows of test pixels from a fixed seed: premultiplied ones come as a sheet's do, clear and
/// solid pixels in runs with anything between them.
class PixelRuns {
public:
    explicit PixelRuns(uint32_t seed) : m_random(seed) {}

    std::vector<uint32_t> premultipliedRow(int count) {
        std::vector<uint32_t> row(static_cast<size_t>(count));
        for (uint32_t& pixel : row) {
            if (m_runLeft-- == 0) {
                m_kind = static_cast<int>(m_random() % 3);
                m_runLeft = static_cast<int>(m_random() % 12);
            }
            const uint32_t argb = static_cast<uint32_t>(m_random());
            pixel = m_kind == 0 ? 0 : m_kind == 1 ? argb | 0xFF000000 : engine::premultiplied(argb);
        }
        return row;
    }
    /// Any 32-bit values: a target's pixels.
    std::vector<uint32_t> anyRow(int count) {
        std::vector<uint32_t> row(static_cast<size_t>(count));
        for (uint32_t& pixel : row) {
            pixel = static_cast<uint32_t>(m_random());
        }
        return row;
    }
    /// Straight-alpha pixels, every third solid.
    std::vector<uint32_t> straightRow(int count) {
        std::vector<uint32_t> row = anyRow(count);
        for (size_t i = 0; i < row.size(); i += 3) {
            row[i] |= 0xFF000000;
        }
        return row;
    }

private:
    std::mt19937 m_random;
    int m_kind = 0;
    int m_runLeft = 0;
};

}  // namespace softrendertest
