#!/usr/bin/python3
"""Makes the program's 128 x 128 menu icon from the committed sprite sheet: four tiles of
the board, two by two, cut out of assets/img/all.png as the game draws them; and from the
same four tiles the web app's icons in web/icons/: 192 and 512 pixels, and a maskable 512
whose tiles sit inside the circle that a phone's mask keeps, on the page's colour.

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


# The page's colour behind the icon's tiles: the middle of the background's gradient.
MASKABLE_BACKGROUND = (188, 183, 246, 255)
# A maskable icon's content stays inside a circle of 80% of its width; the tiles' square
# fits in it with its corners on the circle.
MASKABLE_CONTENT = 0.8 / 2**0.5


def web_icons(icon):
    """File name -> picture of the web app's icons, scaled from the 2 x 2 tiles `icon`."""
    icons = {f"icon-{size}.png": icon.resize((size, size), Image.LANCZOS) for size in (192, 512)}
    maskable = Image.new("RGBA", (512, 512), MASKABLE_BACKGROUND)
    side = round(512 * MASKABLE_CONTENT)
    corner = (512 - side) // 2
    maskable.alpha_composite(icon.resize((side, side), Image.LANCZOS), (corner, corner))
    icons["icon-maskable-512.png"] = maskable
    return icons


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "desktop/freedesktop/poprush.png")
    icon = make_icon(os.path.join(root, "assets"))
    icon.save(out, optimize=True)
    print(f"make_icon: {out}")
    web = os.path.join(root, "web/icons")
    os.makedirs(web, exist_ok=True)
    # Quantised to a palette, as a page's first visit fetches its icons too.
    for name, picture in web_icons(icon).items():
        picture.quantize(256, method=Image.Quantize.LIBIMAGEQUANT).save(
            os.path.join(web, name), optimize=True
        )
    print(f"make_icon: {web}")


if __name__ == "__main__":
    main()
