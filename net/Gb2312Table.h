#pragma once

#include <cstdint>

namespace net {

/// Rows and cells per row of the GB2312 code grid (bytes A1 to FE).
constexpr int kGbGridSide = 94;
/// Number of codes with a character: every cell of rows A1-A9 and B0-F7.
constexpr int kGbPairCount = 7614;

/// Code points per page of the Unicode-to-GB2312 table, and its pages: one without
/// codes (page 0) and one for every 256 code points that hold a code.
constexpr int kGbPageSize = 256;
constexpr int kGbPageCount = 101;

/// Unicode of each two-byte code, at (first - 0xA1) * 94 + (second - 0xA1);
/// U+3000 for the cells that have no pair (rows AA-AF and F8-FE).
extern const unsigned short kGbToUnicode[kGbGridSide * kGbGridSide];

/// The same cells as UTF-8: the bytes in order from the lowest byte up, their count
/// (2 or 3) in the highest.
extern const std::uint32_t kGbToUtf8[kGbGridSide * kGbGridSide];

/// For each high byte of a code point, its page in kUnicodeToGbPages (0: no codes).
extern const unsigned char kUnicodeToGbPageOf[kGbPageSize];

/// The GB2312 code (first byte in the high half) of each code point, by page and low
/// byte; A1A1 for the code points that have none.
extern const unsigned short kUnicodeToGbPages[kGbPageCount][kGbPageSize];

}  // namespace net
