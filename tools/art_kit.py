"""Drawing helpers shared by the asset generator.

Everything is drawn at SCALE times the final size and shrunk with a Lanczos
filter at the end, which gives clean anti-aliased edges without any font or
vector library beyond Pillow.
"""

import math
import os
import subprocess

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 4

# Every word and digit: a rounded face whose letters stay apart when small (r and n, e and c,
# a and o, 1 and l), also the game's TrueType font.
FONT_PATH = "/usr/share/fonts/truetype/eurofurence/eurof75.ttf"
# The logo alone keeps a fat script face: it is a picture, never read letter by letter.
LOGO_FONT_PATH = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"


def font(size, face=FONT_PATH):
    """The font file `face` at `size` pixels (already scaled by the caller)."""
    return ImageFont.truetype(face, size)


def rgba(color, alpha=255):
    """A colour as an RGBA tuple; accepts '#rrggbb' or a tuple."""
    if isinstance(color, str):
        color = color.lstrip("#")
        return tuple(int(color[i : i + 2], 16) for i in (0, 2, 4)) + (alpha,)
    if len(color) == 3:
        return tuple(color) + (alpha,)
    return tuple(color)


def mix(a, b, t):
    """Linear blend of two colours, t = 0 gives a, t = 1 gives b."""
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def lighter(color, t):
    return mix(color, "#ffffff", t)


def darker(color, t):
    return mix(color, "#000000", t)


class Canvas:
    """An RGBA picture drawn at SCALE x its final size; coordinates are final pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))

    def s(self, v):
        """A length in canvas pixels, for widths and radii."""
        return round(v * SCALE)

    def box(self, x0, y0, x1, y1):
        return [x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE]

    def points(self, pts):
        return [(x * SCALE, y * SCALE) for x, y in pts]

    def mask(self):
        """A fresh, empty single-channel mask of the canvas size and its drawer."""
        m = Image.new("L", self.img.size, 0)
        return m, ImageDraw.Draw(m)

    def fill(self, mask, paint):
        """Paints `paint` (a colour or a full-size image) through `mask`."""
        if not isinstance(paint, Image.Image):
            paint = Image.new("RGBA", self.img.size, rgba(paint))
        layer = paint.copy()
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def paste(self, image, x, y):
        """Composites an image drawn at canvas scale with its top-left at (x, y)."""
        self.img.alpha_composite(image, (round(x * SCALE), round(y * SCALE)))

    def paste_centered(self, image, cx, cy):
        self.paste(image, cx - image.width / SCALE / 2, cy - image.height / SCALE / 2)

    def shadow(self, mask, dx, dy, blur, color=(0, 0, 0, 90)):
        """Drops a soft shadow of `mask` offset by (dx, dy) under what follows."""
        m = mask.filter(ImageFilter.GaussianBlur(blur * SCALE))
        m = ImageChops.offset(m, round(dx * SCALE), round(dy * SCALE))
        self.fill(m, color)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def vertical_gradient(size, stops):
    """A full-size image whose colour runs down through `stops` [(t, colour), ...]."""
    w, h = size
    column = Image.new("RGBA", (1, h))
    px = column.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                px[0, y] = mix(c0, c1, (t - t0) / max(1e-9, t1 - t0))
                break
    return column.resize((w, h), Image.NEAREST)


def radial_gradient(size, inner, outer, power=1.0):
    """A full-size image fading from `inner` at the centre to `outer` at the edge."""
    w, h = size
    small = 128
    img = Image.new("RGBA", (small, small))
    px = img.load()
    for y in range(small):
        for x in range(small):
            dx, dy = (x + 0.5) / small * 2 - 1, (y + 0.5) / small * 2 - 1
            t = min(1.0, math.hypot(dx, dy)) ** power
            px[x, y] = mix(inner, outer, t)
    return img.resize((w, h), Image.BICUBIC)


def rounded_rect_mask(c, box, radius):
    m, d = c.mask()
    d.rounded_rectangle(c.box(*box), radius=c.s(radius), fill=255)
    return m


def ellipse_mask(c, box):
    m, d = c.mask()
    d.ellipse(c.box(*box), fill=255)
    return m


def polygon_mask(c, pts):
    m, d = c.mask()
    d.polygon(c.points(pts), fill=255)
    return m


def shrink_mask(mask, pixels):
    """The mask eroded by `pixels` final pixels (used for inner borders)."""
    for _ in range(round(pixels * SCALE)):
        mask = mask.filter(ImageFilter.MinFilter(3))
    return mask


def grow_mask(mask, pixels):
    """The mask dilated by a disc of `pixels` final pixels (a round outline around a shape),
    cut to the mask's own size."""
    r = round(pixels * SCALE)
    pad = Image.new("L", (mask.width + 2 * r, mask.height + 2 * r), 0)
    pad.paste(mask, (r, r))
    grown = pad.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r:
                grown = ImageChops.lighter(grown, ImageChops.offset(pad, dx, dy))
    return grown.crop((r, r, r + mask.width, r + mask.height))


def glossy(c, mask, base, top_light=0.45, bottom_dark=0.25, border=2.0, soft=1.0):
    """Candy look: dark rim, vertical gradient body and a highlight on top blurred by `soft`
    final pixels."""
    c.fill(mask, darker(base, 0.35))
    inner = shrink_mask(mask, border)
    bbox = inner.getbbox()
    if bbox is None:
        return
    # gradient spans the shape, not the whole canvas
    x0, y0, x1, y1 = bbox
    body = vertical_gradient(
        (x1 - x0, y1 - y0), [(0, lighter(base, top_light)), (0.55, base), (1, darker(base, bottom_dark))]
    )
    full = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    full.paste(body, (x0, y0))
    c.fill(inner, full)
    shine, d = c.mask()
    d.ellipse([x0 + (x1 - x0) * 0.12, y0 + (y1 - y0) * 0.05, x1 - (x1 - x0) * 0.12, y0 + (y1 - y0) * 0.45], fill=110)
    shine = ImageChops.multiply(shine, inner).filter(ImageFilter.GaussianBlur(SCALE * soft))
    c.fill(shine, "#ffffff")


def text_layer(text, size, fill="#ffffff", stroke=None, stroke_w=0, spacing=0, align="center", face=FONT_PATH):
    """Text rendered at canvas scale, cropped to its ink, as an RGBA image."""
    f = font(round(size * SCALE), face)
    stroke_w = round(stroke_w * SCALE)
    spacing = round(spacing * SCALE)
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    bbox = [
        round(v)
        for v in probe.multiline_textbbox((0, 0), text, font=f, stroke_width=stroke_w, spacing=spacing, align=align)
    ]
    pad = 2 * SCALE
    w, h = bbox[2] - bbox[0] + 2 * pad, bbox[3] - bbox[1] + 2 * pad
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.multiline_text(
        (pad - bbox[0], pad - bbox[1]),
        text,
        font=f,
        fill=rgba(fill),
        stroke_width=stroke_w,
        stroke_fill=rgba(stroke) if stroke else None,
        spacing=spacing,
        align=align,
    )
    return img


def gradient_text(text, size, top, bottom, stroke, stroke_w, spacing=0, face=FONT_PATH):
    """Text whose face runs from `top` to `bottom` colour, with an outline."""
    outline = text_layer(text, size, fill=stroke, stroke=stroke, stroke_w=stroke_w, spacing=spacing, face=face)
    inner = text_layer(text, size, fill="#ffffff", spacing=spacing, face=face)
    # same ink box for all three: the face without stroke is centred inside the stroked one
    face_mask = Image.new("L", outline.size, 0)
    ox = (outline.width - inner.width) // 2
    oy = (outline.height - inner.height) // 2
    face_mask.paste(inner.getchannel("A"), (ox, oy))
    grad = vertical_gradient(outline.size, [(0, top), (1, bottom)])
    grad.putalpha(face_mask)
    out = outline.copy()
    out.alpha_composite(grad)
    return out


def fit_text(make, max_w, max_h, start):
    """Calls make(size) with falling sizes until the result fits max_w x max_h."""
    size = round(start)
    while size > 6:
        img = make(size)
        if img.width <= max_w * SCALE and img.height <= max_h * SCALE:
            return img
        size -= 1
    return make(size)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=80):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34, cy - y * size / 34 - size * 0.04))
    return pts


def regular_polygon(cx, cy, r, n, rot=-90):
    return [
        (cx + r * math.cos(math.radians(rot + 360 * i / n)), cy + r * math.sin(math.radians(rot + 360 * i / n)))
        for i in range(n)
    ]


def save_png(img, path):
    """Writes `img` as a PNG, recompressed by zopflipng: the same pixels, in fewer bytes that
    also decode faster than Pillow's own."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG")
    subprocess.run(["zopflipng", "-y", path, path], check=True, stdout=subprocess.DEVNULL)


def save_jpg(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, format="JPEG", quality=88, optimize=True, progressive=False)
