"""Full-screen pictures (480 x 800), the prop buttons and the digit fonts."""

from statistics import median

from PIL import Image, ImageDraw, ImageFilter

import art_tiles
from art_kit import (
    LOGO_FONT_PATH,
    SCALE,
    Canvas,
    font,
    gradient_text,
    grow_mask,
    polygon_mask,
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


# The sky behind every screen, top to bottom.
SKY = [(0, "#7fc8ff"), (0.55, "#b9a8ff"), (1, "#ffb6d9")]


def background():
    """The shared backdrop of the menus and the game: a soft sky with floating bubbles."""
    img = vertical_gradient((W, H), SKY)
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


# The logo's centre on the start picture, from the top; the page's loading screen puts its own
# there too, so that one turns into the other.
LOGO_Y = 250
# How far the white glow behind the logo spreads: its blur radius.
LOGO_GLOW = 18


def glowing_logo():
    """The logo over its soft white glow, at canvas scale (4 x), with room for the glow."""
    name = logo()
    margin = 3 * LOGO_GLOW * SCALE
    img = Image.new("RGBA", (name.width + 2 * margin, name.height + 2 * margin), (0, 0, 0, 0))
    glow = Image.new("L", img.size, 0)
    glow.paste(name.getchannel("A"), (margin, margin))
    light = Image.new("RGBA", img.size, (255, 255, 255, 0))
    light.putalpha(glow.filter(ImageFilter.GaussianBlur(LOGO_GLOW * SCALE)).point(lambda a: a * 150 // 255))
    img.alpha_composite(light)
    img.alpha_composite(name, (margin, margin))
    return img


def logo():
    """The game's name in the fat script face, at canvas scale (4 x)."""
    pop = gradient_text("Pop", 120, "#fff6a0", "#ffa22e", "#7a1f4a", 12, face=LOGO_FONT_PATH)
    rush = gradient_text("Rush!", 104, "#ffffff", "#ff8fc4", "#7a1f4a", 11, face=LOGO_FONT_PATH)
    # the two words sit 30 left and right of the middle: room for both
    img = Image.new("RGBA", (max(pop.width, rush.width) + 60 * SCALE, pop.height + rush.height), (0, 0, 0, 0))
    img.alpha_composite(pop, ((img.width - pop.width) // 2 - 30 * SCALE, 0))
    img.alpha_composite(rush, ((img.width - rush.width) // 2 + 30 * SCALE, pop.height - 36 * SCALE))
    return img


# (colour, x, y, scale, degrees) of the tiles flying out of the little board
FLYING_TILES = [
    (4, 40, 70, 1.1, -14),
    (7, 360, 40, 0.9, 12),
    (2, 395, 330, 0.8, -8),
    (1, 30, 340, 0.85, 10),
    (5, 296, 420, 0.7, 18),
]
# the little board: rows of colours, top row first; 0 leaves a cell empty (its tile is popping)
MINI_BOARD = [[3, 0, 6, 0, 2, 4], [6, 2, 2, 5, 7, 1], [1, 5, 3, 3, 4, 7]]
# its top edge: the board ends 118 above the screen's bottom, clear of the pulsing prompt
BOARD_TOP = 478


def start_picture():
    """The title screen: logo, tiles popping out of a little board; the prompt is drawn by the game."""
    img = background()
    tiles = art_tiles.tile_frames()
    c = Canvas(W, H)
    for row, colours in enumerate(MINI_BOARD):
        for col, colour in enumerate(colours):
            if colour:
                name = "01-2.png" if colour == 1 else f"0{colour}-1.png"
                c.paste(tiles[name].resize((256, 256), Image.LANCZOS), 38 + col * 68, BOARD_TOP + row * 68)
    for colour, x, y, scale, degrees in FLYING_TILES:
        name = "01-1.png" if colour == 1 else f"0{colour}-1.png"
        size = round(64 * scale * SCALE)
        t = tiles[name].resize((size, size), Image.LANCZOS).rotate(degrees, Image.BICUBIC, expand=True)
        c.paste(t, x, y)
    for x, y, r in ((125, 452, 16), (265, 452, 12), (175, 426, 9), (430, 300, 10), (95, 40, 9)):
        c.fill(polygon_mask(c, star_points(x, y, r, r * 0.3, n=4)), "#ffffff")
    c.paste_centered(glowing_logo(), W / 2, LOGO_Y)
    tag = text_layer("pop the groups, beat the clock", 24, fill="#ffffff", stroke="#7a1f4a", stroke_w=3)
    c.paste_centered(tag, W / 2, 410)
    img.alpha_composite(c.result())
    return img


def _glyph_mask(ch):
    """The ink of one character in the display font, large and cropped to its box."""
    f = font(200)
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    x0, y0, x1, y1 = probe.textbbox((0, 0), ch, font=f)
    m = Image.new("L", (x1 - x0, y1 - y0), 0)
    ImageDraw.Draw(m).text((-x0, -y0), ch, font=f, fill=255)
    return m


def digit_font(cell_w, cell_h, chars, top, bottom, stroke, outline=None):
    """A strip of fixed cells, one character each. Every glyph is as tall as its cell allows
    and, but for the narrow '1', as wide: a number's digits then stand close together and
    read as one word. A round dark outline keeps them apart from any tile or backdrop."""
    outline = outline or max(1.5, cell_h / 12)
    box_w, box_h = cell_w * 0.95 - 2 * outline, cell_h - 2 * outline - 1
    masks = [_glyph_mask(ch) for ch in chars]
    # one height for the whole font: the cell's, unless that would squeeze the glyphs sideways
    height = min(box_h, median(m.height * box_w / m.width for ch, m in zip(chars, masks) if ch != "1"))
    strip = Image.new("RGBA", (cell_w * len(chars), cell_h), (0, 0, 0, 0))
    for i, (ch, m) in enumerate(zip(chars, masks)):
        width = min(box_w, m.width * height / m.height) if ch == "1" else box_w
        face = m.resize((round(width * SCALE), round(height * SCALE)), Image.LANCZOS)
        c = Canvas(cell_w, cell_h)
        face_mask, _ = c.mask()
        x, y = round((cell_w * SCALE - face.width) / 2), round((cell_h * SCALE - face.height) / 2)
        face_mask.paste(face, (x, y))
        c.fill(grow_mask(face_mask, outline), stroke)
        paint = Image.new("RGBA", face_mask.size, (0, 0, 0, 0))
        paint.paste(vertical_gradient(face.size, [(0, top), (1, bottom)]), (x, y))
        c.fill(face_mask, paint)
        strip.alpha_composite(c.result(), (i * cell_w, 0))
    return strip


def digit_fonts():
    """File name -> strip; all start at '0' and hold the ten digits in order."""
    digits = "0123456789"
    return {
        "fonts/number_font01.png": digit_font(25, 30, digits, "#ffffff", "#ffe9a8", "#6a2a12"),
        # the HUD's score, small on the sky: a saturated face in a heavy outline
        "fonts/number_font02.png": digit_font(20, 24, digits, "#ffe74a", "#ff9410", "#3a1248", outline=2.5),
        # tinted yellow by the game, so drawn white with a dark rim that the tint keeps dark
        "fonts/number_font03.png": digit_font(55, 59, digits, "#ffffff", "#e8e8e8", "#5a2a10"),
        "fonts/digital.png": digit_font(33, 50, digits, "#fff6a0", "#ff8a1e", "#6a1a10"),
    }
