#!/usr/bin/python3
"""Draws the pictures of the app around the game from the game's art, each at its own size:
- the desktop program's 128 x 128 menu icon, desktop/freedesktop/poprush.png, and the web
  app's icons in web/icons/, 192 and 512 pixels, each four tiles of the board two by two, in
  full colour; and a maskable 512 whose tiles stand in a cross on the game's sky, inside the
  circle that a phone's mask keeps;
- the page's pictures in web/art/: the loading screen's logo, and the picture that asks a
  player holding the phone sideways to turn it upright.

Run from anywhere: /usr/bin/python3 tools/make_app_art.py
The same packages give the same bytes.
"""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_page  # noqa: E402
import art_tiles  # noqa: E402
from art_kit import save_png, vertical_gradient  # noqa: E402
from art_scenes import SKY  # noqa: E402

# The colour of each tile, row by row: the smiling heart, the star, the circle, the triangle.
SQUARE = [[1, 4], [2, 3]]
# A maskable icon shows what lies inside a circle of 80 % of its width. The cross of tiles is
# three cells wide, its outer corners inside that circle: 89 % of its width.
MASKABLE = 512
CROSS_CELL = 124
CROSS_TILE = 116
# (column, row, colour) about the centre: the heart in the middle, the star above it
CROSS = [(0, 0, 1), (0, -1, 4), (-1, 0, 2), (1, 0, 3), (0, 1, 5)]


def square_icon(size):
    """Four tiles two by two, filling `size` x `size`."""
    half = size // 2
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for row, colours in enumerate(SQUARE):
        for column, colour in enumerate(colours):
            icon.alpha_composite(art_tiles.tile(colour, size=half), (column * half, row * half))
    return icon


def maskable_icon():
    """The cross of five tiles on the sky, which fills the whole picture as a mask may cut it."""
    icon = vertical_gradient((MASKABLE, MASKABLE), SKY)
    corner = (MASKABLE - CROSS_TILE) // 2
    for column, row, colour in CROSS:
        tile = art_tiles.tile(colour, size=CROSS_TILE)
        icon.alpha_composite(tile, (corner + column * CROSS_CELL, corner + row * CROSS_CELL))
    return icon


# The page's pictures, as lossy WebP: the page's first visit downloads them. The logo is
# drawn at 1.5 pixels a design unit, two thirds of a phone's, as the loading screen shows it
# for a moment only.
PAGE_LOGO_SCALE = 1.5
TURN_PICTURE = 400
WEBP_QUALITY = 80


def save_webp(picture, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.save(path, "WEBP", quality=WEBP_QUALITY, method=6)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    icons = {
        "desktop/freedesktop/poprush.png": square_icon(128),
        "web/icons/icon-192.png": square_icon(192),
        "web/icons/icon-512.png": square_icon(512),
        "web/icons/icon-maskable-512.png": maskable_icon(),
    }
    for name, picture in icons.items():
        save_png(picture, os.path.join(root, name))
        print(f"make_app_art: {name}")
    pictures = {
        "web/art/logo.webp": art_page.page_logo(PAGE_LOGO_SCALE),
        "web/art/turn.webp": art_page.turn_picture(TURN_PICTURE),
    }
    for name, picture in pictures.items():
        save_webp(picture, os.path.join(root, name))
        print(f"make_app_art: {name}")


if __name__ == "__main__":
    main()
