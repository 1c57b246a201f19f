"""The seven tile colours, each with its own symbol so colour is never the only cue."""

from PIL import ImageChops, ImageDraw, ImageFilter

from art_kit import (
    Canvas,
    darker,
    ellipse_mask,
    glossy,
    heart_points,
    lighter,
    polygon_mask,
    radial_gradient,
    regular_polygon,
    rounded_rect_mask,
    shrink_mask,
    star_points,
)

TILE = 64  # leaves a 4-unit gutter inside each 68-unit cell so the board reads as a grid

# colour number -> (base colour, symbol); hues picked to stay apart for common colour blindness
TILE_COLOURS = {
    1: ("#e83f4b", "heart"),
    2: ("#2f7be5", "circle"),
    3: ("#35b84a", "triangle"),
    4: ("#f6c11b", "star"),
    5: ("#9a4fe0", "diamond"),
    6: ("#f2811d", "square"),
    7: ("#17b8c4", "cross"),
}


def symbol_mask(c, symbol, cx, cy, r):
    """The symbol's silhouette of radius about `r` centred on (cx, cy)."""
    if symbol == "heart":
        return polygon_mask(c, heart_points(cx, cy + r * 0.08, r * 2.1))
    if symbol == "circle":
        return ellipse_mask(c, (cx - r * 0.86, cy - r * 0.86, cx + r * 0.86, cy + r * 0.86))
    if symbol == "triangle":
        return polygon_mask(c, regular_polygon(cx, cy + r * 0.18, r * 1.12, 3))
    if symbol == "star":
        return polygon_mask(c, star_points(cx, cy + r * 0.06, r * 1.08, r * 0.48))
    if symbol == "diamond":
        return polygon_mask(c, [(cx, cy - r * 1.05), (cx + r * 0.8, cy), (cx, cy + r * 1.05), (cx - r * 0.8, cy)])
    if symbol == "square":
        return rounded_rect_mask(c, (cx - r * 0.74, cy - r * 0.74, cx + r * 0.74, cy + r * 0.74), r * 0.18)
    if symbol == "cross":
        t = r * 0.34
        m, d = c.mask()
        d.rounded_rectangle(c.box(cx - t, cy - r * 0.95, cx + t, cy + r * 0.95), radius=c.s(t * 0.5), fill=255)
        d.rounded_rectangle(c.box(cx - r * 0.95, cy - t, cx + r * 0.95, cy + t), radius=c.s(t * 0.5), fill=255)
        return m
    raise ValueError(symbol)


def face(c, cx, cy, r, variant, ink):
    """The four moods of colour 1: smile, wink, surprise, delight."""
    d = ImageDraw.Draw(c.img)
    w = c.s(r * 0.13)
    ex, ey, er = r * 0.36, cy - r * 0.12, r * 0.13
    if variant == 4:  # closed happy eyes
        for sx in (-1, 1):
            d.arc(
                c.box(cx + sx * ex - er * 1.4, ey - er, cx + sx * ex + er * 1.4, ey + er * 1.8),
                200,
                340,
                fill=ink,
                width=round(w),
            )
    else:
        d.ellipse(c.box(cx - ex - er, ey - er * 1.3, cx - ex + er, ey + er * 1.3), fill=ink)
        if variant == 2:  # wink
            d.arc(
                c.box(cx + ex - er * 1.4, ey - er * 1.6, cx + ex + er * 1.4, ey + er * 0.6),
                20,
                160,
                fill=ink,
                width=round(w),
            )
        else:
            d.ellipse(c.box(cx + ex - er, ey - er * 1.3, cx + ex + er, ey + er * 1.3), fill=ink)
    my = cy + r * 0.28
    if variant == 3:  # surprised "o"
        d.ellipse(c.box(cx - r * 0.14, my - r * 0.12, cx + r * 0.14, my + r * 0.2), fill=ink)
    else:
        d.arc(c.box(cx - r * 0.3, my - r * 0.28, cx + r * 0.3, my + r * 0.16), 20, 160, fill=ink, width=round(w))
    if variant == 4:
        for sx in (-1, 1):
            d.ellipse(
                c.box(cx + sx * r * 0.6 - r * 0.12, my - r * 0.2, cx + sx * r * 0.6 + r * 0.12, my - r * 0.04),
                fill=(255, 120, 140, 200),
            )


def tile(colour, variant=1, size=TILE):
    """One tile picture, 64 x 64 on the board: glossy rounded block carrying its symbol. The
    icons draw it larger, every length in proportion."""
    base, symbol = TILE_COLOURS[colour]
    k = size / TILE
    c = Canvas(size, size)
    body = rounded_rect_mask(c, (k, k, size - k, size - k), 14 * k)
    c.shadow(body, 0, 1.5 * k, 1.2 * k, (0, 0, 0, 70))
    glossy(c, body, base, top_light=0.4, bottom_dark=0.28, border=2.2 * k, soft=k)
    cx, cy, r = size / 2, size / 2 + k, 19 * k
    sym = symbol_mask(c, symbol, cx, cy, r)
    c.shadow(sym, 0, 1.6 * k, 0.8 * k, darker(base, 0.55)[:3] + (150,))
    c.fill(sym, darker(base, 0.5))
    c.fill(shrink_mask(sym, 1.8 * k), lighter(base, 0.9))
    if colour == 1:
        face(c, cx, cy + k, r * 0.82, variant, darker(base, 0.55))
    return c.result()


def tile_frames():
    """Frame name -> picture for every tile the board can show."""
    frames = {f"01-{v}.png": tile(1, v) for v in range(1, 5)}
    for colour in range(2, 8):
        frames[f"0{colour}-1.png"] = tile(colour)
    return frames


def lizi(colour):
    """The 128 x 128 particle of a popped tile: its symbol, glowing in its colour."""
    base, symbol = TILE_COLOURS[colour]
    c = Canvas(128, 128)
    glow = radial_gradient(c.img.size, lighter(base, 0.2)[:3] + (120,), lighter(base, 0.2)[:3] + (0,), power=0.9)
    c.fill(ellipse_mask(c, (0, 0, 128, 128)), glow)
    sym = symbol_mask(c, symbol, 64, 64, 38)
    c.fill(sym, darker(base, 0.3))
    inner = shrink_mask(sym, 5)
    c.fill(inner, lighter(base, 0.1))
    shine, d = c.mask()
    d.ellipse(c.box(38, 30, 74, 58), fill=200)
    c.fill(ImageChops.multiply(shine, inner).filter(ImageFilter.GaussianBlur(6 * 4)), "#ffffff")
    return c.result()


def spark():
    """White sparkle used by the burst descriptions until the board tints them."""
    c = Canvas(64, 64)
    ray = polygon_mask(c, star_points(32, 32, 31, 6, n=4))
    c.fill(ray.filter(ImageFilter.GaussianBlur(3 * 4)), (255, 255, 255, 230))
    core = ellipse_mask(c, (20, 20, 44, 44))
    c.fill(core.filter(ImageFilter.GaussianBlur(8 * 4)), "#ffffff")
    return c.result()
