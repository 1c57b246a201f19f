/*
 * Checks the banded PNG reader against the shipped image sheet. One test decodes it and compares
 * every pixel with SDL_image's result; the other damages copies of the file. Failure can come at
 * two stages: read refuses a file whose structure or checksums are wrong, while decode fails on a
 * file whose table looks sound but points at the wrong data.
 */
#include "engine/render/BandedPng.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using engine::BandedPng;

namespace {

// Gives an empty vector when the file cannot be opened, so callers notice a missing sheet by its
// size or by a failed read.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // The int keeps the byte 0xFF apart from EOF, which a char could not do.
        for (int c; (c = std::fgetc(f)) != EOF;) {
            bytes.push_back(static_cast<uint8_t>(c));
        }
        std::fclose(f);
    }
    return bytes;
}

const std::string kSheet = POPRUSH_ASSETS_DIR "/img/all.png";

/// The sheet's pixels as SDL_image decodes them, as RGBA bytes.
std::vector<uint8_t> decodedBySdlImage(const std::vector<uint8_t>& bytes) {
    // The final 1 makes SDL_image close the memory stream, whether or not the load succeeds.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A.
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    std::vector<uint8_t> pixels;
    for (int y = 0; rgba && y < rgba->h; ++y) {
        // Rows are copied one by one because the pitch may be wider than the four bytes per pixel.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.insert(pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return pixels;
}

TEST(BandedPngTest, TheShippedSheetDecodesInBandsToThePixelsOfAnyPngDecoder) {
    const std::vector<uint8_t> bytes = fileBytes(kSheet);
    std::optional<BandedPng> png = BandedPng::read(bytes.data(), bytes.size());
    ASSERT_TRUE(png) << "the sheet is written in bands (tools/banded_png.py)";
    std::vector<uint8_t> pixels(static_cast<size_t>(png->width()) * png->height() * 4);
    ASSERT_TRUE(png->decode(pixels.data(), static_cast<size_t>(png->width()) * 4));
    EXPECT_TRUE(pixels == decodedBySdlImage(bytes));
}

/// `bytes` with the 32-bit big-endian number at `at` set to `value`, and the checksum of the
/// chunk that holds it made right again, so that only what the number says is wrong.
std::vector<uint8_t> withNumber(std::vector<uint8_t> bytes, size_t chunkStart, size_t at,
                                uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
    // A PNG chunk is a four-byte length, a four-byte type, the data and a four-byte checksum. The
    // checksum covers type and data but not the length, so it starts at chunkStart + 4 and is
    // stored at chunkStart + 8 + length.
    const uint32_t length = static_cast<uint32_t>(bytes[chunkStart]) << 24 |
                            bytes[chunkStart + 1] << 16 | bytes[chunkStart + 2] << 8 |
                            bytes[chunkStart + 3];
    const uint32_t crc =
        static_cast<uint32_t>(SDL_crc32(0, bytes.data() + chunkStart + 4, 4 + length));
    for (int i = 0; i < 4; ++i) {
        bytes[chunkStart + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return bytes;
}

TEST(BandedPngTest, DamagedOrOtherFilesAreRefusedOrFailWithoutHarm) {
    const std::vector<uint8_t> sheet = fileBytes(kSheet);
    ASSERT_GT(sheet.size(), 100u);
    const size_t table = 8 + 25;  // the band table's chunk follows the signature and IHDR
    ASSERT_EQ(std::string(sheet.begin() + table + 4, sheet.begin() + table + 8), "bnDS");
    // The lowest byte of the big-endian band count, which is the whole count while there are fewer
    // than 256 bands.
    const uint32_t bands = sheet[table + 11];
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;  // refused, or read and failing to decode
    };
    std::vector<uint8_t> flipped = sheet;
    flipped[table + 20] ^= 1;  // a band's start, its checksum now wrong
    std::vector<uint8_t> cut(sheet.begin(), sheet.begin() + static_cast<long>(sheet.size() / 2));
    std::vector<uint8_t> endDamaged = sheet;
    endDamaged.back() ^= 1;  // the end chunk's checksum
    // Skips the chunk's length and type (8), the band count (4) and the first band's entry (8),
    // which gives 33 + 20 = 53. An entry is two four-byte numbers: the first must rise from band
    // to band, the second says where the band's data starts.
    const size_t secondBand = table + 8 + 4 + 8;
    // The end chunk has no data and so takes 12 bytes, which is what the cut before it removes.
    // The last case keeps the table in order and within the data, so only decoding can find it
    // out.
    const Case cases[] = {
        {"no PNG", std::vector<uint8_t>(64, 'x'), false},
        {"an empty file", {}, false},
        {"a checksum wrong", flipped, false},
        {"cut in half", cut, false},
        {"the end chunk damaged", endDamaged, false},
        {"cut before the end chunk", std::vector<uint8_t>(sheet.begin(), sheet.end() - 12), false},
        {"a band said to start past the data", withNumber(sheet, table, secondBand + 4, 0x7FFFFFFF),
         false},
        {"bands out of order", withNumber(sheet, table, secondBand, 0), false},
        {"more bands said than listed", withNumber(sheet, table, table + 8, bands + 1), false},
        {"a band said to start in the middle of another's data",
         withNumber(sheet, table, secondBand + 4, 1000), true},
    };
    for (const Case& c : cases) {
        std::optional<BandedPng> png = BandedPng::read(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(static_cast<bool>(png), c.read) << c.name;
        if (png) {
            std::vector<uint8_t> pixels(static_cast<size_t>(png->width()) * png->height() * 4);
            EXPECT_FALSE(png->decode(pixels.data(), static_cast<size_t>(png->width()) * 4))
                << c.name;
        }
    }
}

}  // namespace
