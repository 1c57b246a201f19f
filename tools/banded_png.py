"""Writes a PNG whose picture data is cut into horizontal bands that a decoder can inflate
and unfilter each on a thread of its own: the deflate stream is fully flushed where each
band starts, each band's first row is filtered without the row above it, and a private
chunk ("bnDS", which an editor drops when it changes the pixels) lists each band's first
row and where its data starts in the stream. Any other PNG decoder reads it as the PNG it
is.

    /usr/bin/python3 tools/banded_png.py IN.png OUT.png [BANDS]   converts a picture
"""

import struct
import sys
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(kind, row, above, bpp):
    """`row` filtered with the PNG filter `kind` against the row `above`."""
    if kind == 0:
        return row
    left = bytes(bpp) + row[:-bpp]
    if kind == 1:
        return bytes((x - a) & 0xFF for x, a in zip(row, left))
    if kind == 2:
        return bytes((x - b) & 0xFF for x, b in zip(row, above))
    upper_left = bytes(bpp) + above[:-bpp]
    if kind == 3:
        return bytes((x - ((a + b) >> 1)) & 0xFF for x, a, b in zip(row, left, above))
    return bytes((x - _paeth(a, b, c)) & 0xFF for x, a, b, c in zip(row, left, above, upper_left))


def _cost(filtered):
    """The usual guess at how well a filtered row compresses: its bytes as signed, summed."""
    return sum(x if x < 128 else 256 - x for x in filtered)


def _best_row(row, above, first_of_band, bpp):
    kinds = (0, 1) if first_of_band else (0, 1, 2, 3, 4)
    rows = [(kind, _filtered(kind, row, above, bpp)) for kind in kinds]
    kind, data = min(rows, key=lambda r: _cost(r[1]))
    return bytes([kind]) + data


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def banded_png(width, height, rgba, bands=4):
    """The bytes of a banded 8-bit RGBA PNG of `rgba` (rows top to bottom, 4 bytes a pixel)."""
    stride = width * 4
    starts = [height * band // bands for band in range(bands)]
    compressor = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    stream = bytearray()
    table = []
    for band, first in enumerate(starts):
        last = starts[band + 1] if band + 1 < bands else height
        # Where the band's data starts: the first band's after the two bytes of zlib's header.
        table.append((first, len(stream) if band else 2))
        raw = bytearray()
        for y in range(first, last):
            row = rgba[y * stride:(y + 1) * stride]
            above = rgba[(y - 1) * stride:y * stride] if y > 0 else bytes(stride)
            raw += _best_row(row, above, y == first, 4)
        stream += compressor.compress(bytes(raw))
        stream += compressor.flush(zlib.Z_FULL_FLUSH if band + 1 < bands else zlib.Z_FINISH)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    band_table = struct.pack(">I", bands) + b"".join(struct.pack(">II", r, o) for r, o in table)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"bnDS", band_table) +
            _chunk(b"IDAT", bytes(stream)) + _chunk(b"IEND", b""))


def save_banded_png(img, path, bands=4):
    """Writes the Pillow picture `img` at `path` as a banded PNG."""
    rgba = img.convert("RGBA")
    with open(path, "wb") as f:
        f.write(banded_png(rgba.width, rgba.height, rgba.tobytes(), bands))


if __name__ == "__main__":
    from PIL import Image

    save_banded_png(Image.open(sys.argv[1]), sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 4)
