"""Full-screen pictures (480 x 800), the prop buttons and the digit fonts."""

from PIL import Image, ImageDraw, ImageFilter

import art_tiles
from art_kit import (
    SCALE,
    Canvas,
    gradient_text,
    rgba,
    star_points,
    text_layer,
    vertical_gradient,
)

W, H = 480, 800


class Lcg:
    """A tiny fixed random source so every run draws the same confetti."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2**31
        return self.state / 2**31


def _bokeh(img, rnd, count, colours, rmin, rmax, alpha):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rnd.next() * img.width, rnd.next() * img.height
        r = rmin + rnd.next() * (rmax - rmin)
        col = colours[int(rnd.next() * len(colours))]
        d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(col, alpha))
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(3)))


def _sparkles(img, rnd, count, size):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rnd.next() * img.width, rnd.next() * img.height
        s = size * (0.5 + rnd.next())
        d.polygon(star_points(x, y, s, s * 0.25, n=4), fill=(255, 255, 255, 170))
    img.alpha_composite(layer)


def background():
    """The shared backdrop of the menus and the game: a soft sky with floating bubbles."""
    img = vertical_gradient((W, H), [(0, "#7fc8ff"), (0.55, "#b9a8ff"), (1, "#ffb6d9")])
    rnd = Lcg(7)
    bands = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(bands)
    for i in range(9):  # wide pale diagonal bands for depth
        x = -300 + i * 110
        d.polygon([(x, H), (x + 50, H), (x + 450, 0), (x + 400, 0)], fill=(255, 255, 255, 22))
    img.alpha_composite(bands)
    _bokeh(img, rnd, 26, ["#ffffff", "#fff3a8", "#ffd1ec", "#c9f1ff"], 6, 26, 55)
    _sparkles(img, rnd, 26, 6)
    return img


def _logo():
    pop = gradient_text("Pop", 120, "#fff6a0", "#ffa22e", "#7a1f4a", 12)
    rush = gradient_text("Rush!", 104, "#ffffff", "#ff8fc4", "#7a1f4a", 11)
    img = Image.new("RGBA", (max(pop.width, rush.width) + 40 * SCALE, pop.height + rush.height), (0, 0, 0, 0))
    img.alpha_composite(pop, ((img.width - pop.width) // 2 - 30 * SCALE, 0))
    img.alpha_composite(rush, ((img.width - rush.width) // 2 + 30 * SCALE, pop.height - 36 * SCALE))
    return img


def start_picture():
    """The title screen: logo over a tumble of tiles; the prompt is drawn by the game."""
    img = background()
    rnd = Lcg(11)
    tiles = art_tiles.tile_frames()
    names = sorted(tiles)
    for i in range(26):  # falling tiles, bigger in front
        t = tiles[names[int(rnd.next() * len(names))]]
        s = 0.6 + rnd.next() * 0.9
        t = t.resize((round(64 * s), round(64 * s)), Image.LANCZOS).rotate(rnd.next() * 50 - 25, Image.BICUBIC, expand=True)
        x = int(rnd.next() * (W - t.width))
        y = 440 + int(rnd.next() * (250 - t.height)) if i % 3 else int(rnd.next() * 80)
        img.alpha_composite(t, (x, y))
    logo = _logo()
    c = Canvas(W, H)
    c.paste_centered(logo, W / 2, 250)
    glow = c.img.getchannel("A").filter(ImageFilter.GaussianBlur(18 * SCALE))
    c.fill(glow, (255, 255, 255, 150))
    c.paste_centered(logo, W / 2, 250)
    tag = text_layer("pop the groups, beat the clock", 24, fill="#ffffff", stroke="#7a1f4a", stroke_w=3)
    c.paste_centered(tag, W / 2, 400)
    img.alpha_composite(c.result())
    return img


def digit_font(cell_w, cell_h, chars, top, bottom, stroke):
    """A strip of fixed cells, one character each, all drawn at one size that fits every cell."""
    stroke_w = max(1.5, cell_h / 12)

    def glyphs(size):
        return [gradient_text(ch, size, top, bottom, stroke, stroke_w) for ch in chars]

    size = cell_h * 1.5
    imgs = glyphs(size)
    while any(g.width > (cell_w - 1) * SCALE or g.height > cell_h * SCALE for g in imgs):
        size -= 0.5
        imgs = glyphs(size)
    strip = Image.new("RGBA", (cell_w * len(chars), cell_h), (0, 0, 0, 0))
    for i, img in enumerate(imgs):
        c = Canvas(cell_w, cell_h)
        c.paste_centered(img, cell_w / 2, cell_h / 2)
        strip.alpha_composite(c.result(), (i * cell_w, 0))
    return strip


def digit_fonts():
    """File name -> strip; all start at '0' and hold the ten digits in order."""
    digits = "0123456789"
    return {
        "fonts/number_font01.png": digit_font(25, 30, digits, "#ffffff", "#ffe9a8", "#6a2a12"),
        "fonts/number_font02.png": digit_font(20, 24, digits, "#ffffff", "#d8f2ff", "#3a2a6a"),
        # tinted yellow by the game, so drawn white with a dark rim that the tint keeps dark
        "fonts/number_font03.png": digit_font(55, 59, digits, "#ffffff", "#e8e8e8", "#5a2a10"),
        "fonts/digital.png": digit_font(33, 50, digits, "#fff6a0", "#ff8a1e", "#6a1a10"),
    }
