#include "engine/render/BandedPng.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <system_error>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far beyond any sheet; it keeps a row and a band's bytes well inside an int.
constexpr uint32_t kLargestSide = 16384;
constexpr size_t kBytesPerPixel = 4;

uint32_t bigEndian(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

/// One chunk of a PNG file: its type and data, inside the file's bytes.
struct Chunk {
    std::string type;
    const uint8_t* data;
    uint32_t size;
};

/// The chunk at `at` of a file of `size` bytes, moving `at` past it; nothing when the
/// file ends inside it or its checksum is wrong.
std::optional<Chunk> chunkAt(const uint8_t* bytes, size_t size, size_t& at) {
    if (size - at < 12) {
        return std::nullopt;
    }
    const uint32_t length = bigEndian(bytes + at);
    if (length > size - at - 12) {
        return std::nullopt;
    }
    const uint8_t* typeAndData = bytes + at + 4;
    const uLong crc = crc32(0L, typeAndData, 4 + length);
    if (crc != bigEndian(typeAndData + 4 + length)) {
        return std::nullopt;
    }
    at += 12 + length;
    return Chunk{std::string(reinterpret_cast<const char*>(typeAndData), 4), typeAndData + 4,
                 length};
}

/// Whether `header` is IHDR's 8-bit RGBA, non-interlaced picture of a sensible size.
bool isBandableHeader(const Chunk& header, uint32_t& width, uint32_t& height) {
    if (header.type != "IHDR" || header.size != 13) {
        return false;
    }
    width = bigEndian(header.data);
    height = bigEndian(header.data + 4);
    const uint8_t* rest = header.data + 8;  // depth, colour, compression, filter, interlace
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
           rest[0] == 8 && rest[1] == 6 && rest[2] == 0 && rest[3] == 0 && rest[4] == 0;
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

/// Undoes the filter `kind` of the row `row` (`size` bytes) in place, `above` the row
/// before it, unfiltered (null for none: only None and Sub need none). False for a filter
/// there is none of, or one that needs a row above that is not there.
bool unfilter(uint8_t kind, uint8_t* row, const uint8_t* above, size_t size) {
    const size_t bpp = kBytesPerPixel;
    if (!above && kind > 1) {
        return false;
    }
    switch (kind) {
        case 0:
            return true;
        case 1:
            for (size_t i = bpp; i < size; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            }
            return true;
        case 2:
            for (size_t i = 0; i < size; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + above[i]);
            }
            return true;
        case 3:
            for (size_t i = 0; i < size; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + above[i]) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < size; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int upperLeft = i >= bpp ? above[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + paeth(left, above[i], upperLeft));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<BandedPng> BandedPng::read(const uint8_t* bytes, size_t size) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        return std::nullopt;
    }
    size_t at = sizeof kSignature;
    std::optional<Chunk> header = chunkAt(bytes, size, at);
    uint32_t width = 0, height = 0;
    if (!header || !isBandableHeader(*header, width, height)) {
        return std::nullopt;
    }
    BandedPng png;
    png.m_width = static_cast<int>(width);
    png.m_height = static_cast<int>(height);
    std::optional<Chunk> table, chunk;
    while ((chunk = chunkAt(bytes, size, at)) && chunk->type != "IEND") {
        if (chunk->type == "IDAT") {
            png.m_stream.insert(png.m_stream.end(), chunk->data, chunk->data + chunk->size);
        } else if (chunk->type == "bnDS") {
            table = chunk;
        } else if (chunk->type[0] >= 'A' && chunk->type[0] <= 'Z') {
            return std::nullopt;  // a critical chunk of a kind this decoder does not read
        }
    }
    if (!chunk) {
        return std::nullopt;  // a chunk damaged, or the file cut before its end
    }
    if (!table || table->size < 4 || (table->size - 4) / 8 != bigEndian(table->data) ||
        (table->size - 4) % 8 != 0) {
        return std::nullopt;
    }
    const uint32_t count = bigEndian(table->data);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t row = bigEndian(table->data + 4 + 8 * i);
        const uint32_t start = bigEndian(table->data + 8 + 8 * i);
        const bool inOrder = png.m_bands.empty()
                                 ? row == 0 && start >= 2
                                 : static_cast<int>(row) > png.m_bands.back().firstRow &&
                                       start > png.m_bands.back().start;
        if (!inOrder || row >= height || start >= png.m_stream.size()) {
            return std::nullopt;
        }
        png.m_bands.push_back(Band{static_cast<int>(row), start});
    }
    if (png.m_bands.empty()) {
        return std::nullopt;
    }
    return png;
}

bool BandedPng::decodeBand(size_t band, uint8_t* pixels, size_t stride) const {
    const int first = m_bands[band].firstRow;
    const int end = band + 1 < m_bands.size() ? m_bands[band + 1].firstRow : m_height;
    const size_t rowBytes = static_cast<size_t>(m_width) * kBytesPerPixel;
    const size_t inEnd = band + 1 < m_bands.size() ? m_bands[band + 1].start : m_stream.size();
    z_stream inflater{};
    if (inflateInit2(&inflater, -15) != Z_OK) {  // raw deflate: the band starts mid-stream
        return false;
    }
    inflater.next_in = const_cast<Bytef*>(m_stream.data() + m_bands[band].start);
    inflater.avail_in = static_cast<uInt>(inEnd - m_bands[band].start);
    bool whole = true;
    for (int y = first; y < end && whole; ++y) {
        uint8_t kind = 0;
        uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        for (auto [out, size] : {std::make_pair(&kind, size_t{1}), std::make_pair(row, rowBytes)}) {
            inflater.next_out = out;
            inflater.avail_out = static_cast<uInt>(size);
            const int status = inflate(&inflater, Z_SYNC_FLUSH);
            whole = whole && (status == Z_OK || status == Z_STREAM_END) && inflater.avail_out == 0;
        }
        const uint8_t* above = y > first ? row - stride : nullptr;
        whole = whole && unfilter(kind, row, above, rowBytes);
    }
    inflateEnd(&inflater);
    return whole;
}

bool BandedPng::decode(uint8_t* pixels, size_t stride) const {
    if (m_stream.size() < 2 || (m_stream[0] * 256 + m_stream[1]) % 31 != 0 ||
        (m_stream[0] & 0x0F) != Z_DEFLATED || stride < static_cast<size_t>(m_width) * 4) {
        return false;
    }
    std::vector<std::future<bool>> others;
    bool whole = true;
    for (size_t band = 0; band + 1 < m_bands.size(); ++band) {
        try {
            others.push_back(
                std::async(std::launch::async, &BandedPng::decodeBand, this, band, pixels, stride));
        } catch (const std::system_error&) {
            whole = decodeBand(band, pixels, stride) && whole;  // no thread to spare
        }
    }
    whole = decodeBand(m_bands.size() - 1, pixels, stride) && whole;
    for (std::future<bool>& other : others) {
        whole = other.get() && whole;
    }
    return whole;
}

}  // namespace engine
