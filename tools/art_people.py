"""The cheerful little hosts of the mode cards and the success dialog."""

from PIL import ImageDraw

from art_kit import (
    Canvas,
    darker,
    ellipse_mask,
    glossy,
    lighter,
    polygon_mask,
    rgba,
    rounded_rect_mask,
    star_points,
)

SKIN = "#ffe1cc"


def _hair_back(c, cx, cy, r, hair, style, h):
    if style == 1:  # two bunches
        for sx in (-1, 1):
            c.fill(
                ellipse_mask(
                    c, (cx + sx * r * 1.05 - r * 0.42, cy - r * 0.1, cx + sx * r * 1.05 + r * 0.42, cy + r * 0.95)
                ),
                hair,
            )
    elif style == 2:  # high ponytail
        c.fill(ellipse_mask(c, (cx + r * 0.55, cy - r * 1.15, cx + r * 1.35, cy + r * 0.35)), hair)
    else:  # long straight hair
        c.fill(
            polygon_mask(
                c,
                [
                    (cx - r * 1.05, cy),
                    (cx + r * 1.05, cy),
                    (cx + r * 1.12, min(h - 2, cy + r * 1.8)),
                    (cx - r * 1.12, min(h - 2, cy + r * 1.8)),
                ],
            ),
            hair,
        )
    c.fill(ellipse_mask(c, (cx - r * 1.08, cy - r * 1.1, cx + r * 1.08, cy + r * 0.95)), hair)


def _fringe(c, cx, cy, r, hair):
    pts = [(cx - r * 1.02, cy - r * 0.05)]
    for i in range(7):
        x = cx - r * 0.9 + i * r * 0.3
        pts.append((x, cy - r * (0.38 if i % 2 == 0 else 0.22)))
    pts += [
        (cx + r * 1.02, cy - r * 0.05),
        (cx + r * 0.8, cy - r * 0.85),
        (cx, cy - r * 1.08),
        (cx - r * 0.8, cy - r * 0.85),
    ]
    c.fill(polygon_mask(c, pts), hair)
    shine = ellipse_mask(c, (cx - r * 0.55, cy - r * 0.92, cx - r * 0.05, cy - r * 0.72))
    c.fill(shine, (255, 255, 255, 70))


def _face(c, cx, cy, r, cheer, fierce):
    d = ImageDraw.Draw(c.img)
    ink = rgba("#3a2418")
    for sx in (-1, 1):
        ex, ey = cx + sx * r * 0.38, cy + r * 0.14
        if cheer:
            d.arc(
                c.box(ex - r * 0.18, ey - r * 0.2, ex + r * 0.18, ey + r * 0.16),
                200,
                340,
                fill=ink,
                width=c.s(r * 0.07),
            )
        else:
            d.ellipse(c.box(ex - r * 0.15, ey - r * 0.22, ex + r * 0.15, ey + r * 0.2), fill=ink)
            d.ellipse(c.box(ex - r * 0.09, ey - r * 0.16, ex + r * 0.01, ey - r * 0.04), fill=rgba("#ffffff"))
            d.ellipse(c.box(ex + r * 0.03, ey + r * 0.04, ex + r * 0.08, ey + r * 0.09), fill=rgba("#ffffff"))
        if fierce:
            d.line(
                c.points([(ex - sx * r * 0.16, ey - r * 0.27), (ex + sx * r * 0.2, ey - r * 0.42)]),
                fill=ink,
                width=c.s(r * 0.06),
            )
        d.ellipse(
            c.box(ex + sx * r * 0.1 - r * 0.14, ey + r * 0.22, ex + sx * r * 0.1 + r * 0.14, ey + r * 0.34),
            fill=(255, 120, 140, 120),
        )
    my = cy + r * 0.5
    if cheer:
        c.fill(
            polygon_mask(c, [(cx - r * 0.2, my - r * 0.06), (cx + r * 0.2, my - r * 0.06), (cx, my + r * 0.22)]),
            "#c2404f",
        )
    else:
        d.arc(c.box(cx - r * 0.16, my - r * 0.14, cx + r * 0.16, my + r * 0.1), 20, 160, fill=ink, width=c.s(r * 0.06))


def _bow(c, x, y, r, colour):
    for sx in (-1, 1):
        c.fill(polygon_mask(c, [(x, y), (x + sx * r, y - r * 0.6), (x + sx * r, y + r * 0.6)]), colour)
    c.fill(ellipse_mask(c, (x - r * 0.25, y - r * 0.25, x + r * 0.25, y + r * 0.25)), darker(colour, 0.2))


def _legs(c, cx, r, hem, floor, outfit):
    """Two legs below the dress's hem, standing on `floor` in shoes of the outfit's colour."""
    for sx in (-1, 1):
        x = cx + sx * r * 0.32
        c.fill(rounded_rect_mask(c, (x - r * 0.11, hem - r * 0.1, x + r * 0.11, floor - r * 0.08), r * 0.08), SKIN)
        shoe = ellipse_mask(c, (x - r * 0.2 + sx * r * 0.05, floor - r * 0.2, x + r * 0.2 + sx * r * 0.05, floor))
        c.fill(shoe, darker(outfit, 0.35))


def girl(w, h, hair, outfit, cheer=False, style=1):
    """A chibi girl filling w x h; `cheer` raises her arms and adds sparkles."""
    c = Canvas(w, h)
    cx = w / 2
    r = min(w * 0.33, h * 0.22)
    cy = h * (0.42 if cheer else 0.33)
    # back hair, then the body, then the head, so the head overlaps the neck
    _hair_back(c, cx, cy, r, hair, style, h)
    top, hem = cy + r * 0.85, h - 2 - r * 0.42
    _legs(c, cx, r, hem, h - 2, outfit)
    dress = polygon_mask(c, [(cx - r * 0.45, top), (cx + r * 0.45, top), (cx + r * 1.0, hem), (cx - r * 1.0, hem)])
    d = ImageDraw.Draw(c.img)
    arm = c.s(r * 0.2)
    for sx in (-1, 1):
        sh = (cx + sx * r * 0.4, top + r * 0.2)
        hand = (cx + sx * r * 1.15, cy - r * 1.0) if cheer else (cx + sx * r * 0.85, top + r * 1.0)
        d.line(c.points([sh, hand]), fill=rgba(darker(outfit, 0.1)), width=round(arm))
        c.fill(ellipse_mask(c, (hand[0] - r * 0.16, hand[1] - r * 0.16, hand[0] + r * 0.16, hand[1] + r * 0.16)), SKIN)
    glossy(c, dress, outfit, border=1.5)
    c.fill(polygon_mask(c, [(cx - r * 0.3, top), (cx + r * 0.3, top), (cx, top + r * 0.35)]), "#ffffff")
    c.fill(ellipse_mask(c, (cx - r * 0.88, cy - r * 0.78, cx + r * 0.88, cy + r * 0.86)), SKIN)
    _fringe(c, cx, cy, r, hair)
    _face(c, cx, cy, r, cheer, fierce=style == 3)
    _bow(c, cx + r * 0.62, cy - r * 0.86, r * 0.34, lighter(outfit, 0.15))
    if cheer:
        for x, y, s in ((w * 0.1, h * 0.1, 12), (w * 0.88, h * 0.16, 10), (w * 0.12, h * 0.55, 8)):
            c.fill(polygon_mask(c, star_points(x, y, s, s * 0.4)), "#ffd23f")
    return c.result()
