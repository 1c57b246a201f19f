#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// An 8-bit RGBA PNG whose picture data is cut into horizontal bands (tools/banded_png.py
/// writes them): the deflate stream is flushed where each band starts, each band's first row
/// is filtered without the row above, and the chunk "bnDS" lists the bands, so that each is
/// inflated and unfiltered on a thread of its own. Any other PNG is no banded one, and is
/// left to a decoder of PNGs.
class BandedPng {
public:
    /// The banded PNG in the file `bytes` (not owned, outlives the result); nothing when
    /// the file is not one (another PNG, another format) or its chunks are damaged.
    static std::optional<BandedPng> read(const uint8_t* bytes, size_t size);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Decodes every band, each but the last on a thread of its own, into `pixels`: RGBA
    /// bytes, rows from the top `stride` bytes apart. False when the data is damaged; what
    /// `pixels` then holds is not the picture.
    bool decode(uint8_t* pixels, size_t stride) const;

private:
    struct Band {
        int firstRow;
        size_t start;  // in m_stream
    };
    bool decodeBand(size_t band, uint8_t* pixels, size_t stride) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_stream;  // the IDAT chunks' data: one zlib stream
    std::vector<Band> m_bands;
};

}  // namespace engine
