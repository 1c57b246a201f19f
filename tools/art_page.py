"""The pictures of the page around the game: its loading screen's logo and the picture that
asks a player holding the phone sideways to turn it upright."""

import math

from PIL import Image, ImageDraw

import art_tiles
from art_kit import (
    SCALE,
    Canvas,
    darker,
    fit_text,
    glossy,
    gradient_text,
    polygon_mask,
    rgba,
    rounded_rect_mask,
    shrink_mask,
)
from art_scenes import logo
from art_ui import PINK

OUTLINE = "#7a1f4a"  # the logo's outline, round the words and the arrow


def page_logo(scale):
    """The start screen's logo at `scale` pixels per design unit, its glow left to the page."""
    name = logo()
    size = (round(name.width * scale / SCALE), round(name.height * scale / SCALE))
    return name.resize(size, Image.LANCZOS)


def _phone(c, cx, cy, w, h):
    """An upright phone in the candy look, its screen showing a little board."""
    body = rounded_rect_mask(c, (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), w * 0.18)
    c.shadow(body, 0, h * 0.02, h * 0.02, (0, 0, 0, 110))
    glossy(c, body, PINK, border=w * 0.03, soft=w / 60)
    sx, sy, sw, sh = cx - w * 0.4, cy - h * 0.4, w * 0.8, h * 0.74
    c.fill(rounded_rect_mask(c, (sx, sy, sx + sw, sy + sh), w * 0.06), "#fdf6ff")
    cell = sw / 3
    colours = [[1, 4, 2], [3, 5, 7], [6, 2, 1], [4, 3, 5]]
    for row, line in enumerate(colours):
        for column, colour in enumerate(line):
            tile = art_tiles.tile(colour, size=round(cell * 0.9))
            x, y = sx + column * cell + cell * 0.05, sy + sh - (4 - row) * cell - cell * 0.05
            c.paste(tile.resize((tile.width * SCALE, tile.height * SCALE), Image.LANCZOS), x, y)
    button = (cx - w * 0.08, cy + h * 0.39, cx + w * 0.08, cy + h * 0.45)
    c.fill(rounded_rect_mask(c, button, h * 0.03), darker(PINK, 0.25))


def _turn_arrow(c, cx, cy, r, width):
    """A white arrow in a dark outline turning clockwise over the phone, its head on the right."""
    d = ImageDraw.Draw(c.img)
    start, end = 200, 330
    box = c.box(cx - r, cy - r, cx + r, cy + r)
    a = math.radians(end)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    along, out = (-math.sin(a), math.cos(a)), (math.cos(a), math.sin(a))
    head = polygon_mask(
        c,
        [
            (tip[0] + along[0] * width * 1.6, tip[1] + along[1] * width * 1.6),
            (tip[0] + out[0] * width * 1.4, tip[1] + out[1] * width * 1.4),
            (tip[0] - out[0] * width * 1.4, tip[1] - out[1] * width * 1.4),
        ],
    )
    d.arc(box, start, end, fill=rgba(OUTLINE), width=c.s(width + 5))
    c.fill(head, OUTLINE)
    d.arc(box, start, end, fill=rgba("#ffffff"), width=c.s(width))
    c.fill(shrink_mask(head, 2.5), "#ffffff")


def turn_picture(size):
    """A phone held upright under a turning arrow, and the words that ask for it."""
    c = Canvas(size, size)
    w, h = size * 0.3, size * 0.52
    cx, cy = size / 2, size * 0.47
    _turn_arrow(c, cx, cy, size * 0.36, size * 0.035)
    _phone(c, cx, cy, w, h)
    words = fit_text(
        lambda s: gradient_text("Turn the phone upright", s, "#ffffff", "#ffe27a", OUTLINE, max(2, s // 8)),
        size * 0.96,
        size * 0.14,
        size * 0.1,
    )
    c.paste_centered(words, size / 2, size * 0.9)
    return c.result()
