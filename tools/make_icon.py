#!/usr/bin/python3
"""Makes the program's 128 x 128 menu icon from the committed sprite sheet: four tiles of
the board, two by two, cut out of assets/img/all.png as the game draws them.

Run from anywhere: /usr/bin/python3 tools/make_icon.py [OUT_FILE]
(default desktop/freedesktop/poprush.png). The same sheet gives the same bytes.
"""

import os
import plistlib
import re
import sys

from PIL import Image

TILE = 64
# Frame names of the sheet, row by row: the smiling heart, the star, the circle, the triangle.
ICON_TILES = [["01-1.png", "04-1.png"], ["02-1.png", "03-1.png"]]


def frame_box(frame):
    """The (left, top, right, bottom) box of a sheet frame written "{{x,y},{w,h}}"."""
    x, y, w, h = (int(v) for v in re.findall(r"-?\d+", frame["frame"]))
    return (x, y, x + w, y + h)


def make_icon(assets):
    with open(os.path.join(assets, "img/all.plist"), "rb") as f:
        frames = plistlib.load(f)["frames"]
    sheet = Image.open(os.path.join(assets, "img/all.png")).convert("RGBA")
    icon = Image.new("RGBA", (TILE * 2, TILE * 2), (0, 0, 0, 0))
    for row, names in enumerate(ICON_TILES):
        for column, name in enumerate(names):
            tile = sheet.crop(frame_box(frames[name]))
            icon.alpha_composite(tile, (column * TILE, row * TILE))
    return icon


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "desktop/freedesktop/poprush.png")
    make_icon(os.path.join(root, "assets")).save(out, optimize=True)
    print(f"make_icon: {out}")


if __name__ == "__main__":
    main()
