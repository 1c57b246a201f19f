#pragma once

namespace net {

/// Rows and cells per row of the GB2312 code grid (bytes A1 to FE).
constexpr int kGbGridSide = 94;
/// Number of (Unicode, GB2312) pairs: every cell of rows A1-A9 and B0-F7.
constexpr int kGbPairCount = 7614;

/// Code points per bucket of the index into kUnicodeToGb (16).
constexpr int kGbBucketShift = 4;
constexpr int kGbBucketCount = 0x10000 >> kGbBucketShift;

/// One entry of the Unicode-to-GB2312 table.
struct GbPair {
    unsigned short unicode;
    unsigned short gb;  // first byte in the high half
};

/// Unicode of each two-byte code, at (first - 0xA1) * 94 + (second - 0xA1);
/// U+3000 for the cells that have no pair (rows AA-AF and F8-FE).
extern const unsigned short kGbToUnicode[kGbGridSide * kGbGridSide];

/// The pairs sorted by Unicode value, for bisection.
extern const GbPair kUnicodeToGb[kGbPairCount];

/// For each bucket of 16 code points, the index of its first pair in kUnicodeToGb
/// (the last entry is kGbPairCount): the bounds a bisection starts from.
extern const unsigned short kUnicodeToGbBucketStart[kGbBucketCount + 1];

}  // namespace net
