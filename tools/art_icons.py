"""Small pictograms drawn straight onto a canvas: one function per icon.

Each takes the canvas, the icon's centre, its radius and an ink colour.
"""

import math

from PIL import ImageChops, ImageDraw

from art_kit import (
    darker,
    ellipse_mask,
    glossy,
    lighter,
    polygon_mask,
    rgba,
    rounded_rect_mask,
    shrink_mask,
    star_points,
)


def _draw(c):
    return ImageDraw.Draw(c.img)


def replay(c, cx, cy, r, ink):
    """A circular arrow running clockwise, its head at the top right."""
    d = _draw(c)
    radius, start, end = r * 0.72, 330, 330 + 270
    w = c.s(r * 0.3)
    d.arc(c.box(cx - radius, cy - radius, cx + radius, cy + radius), start, end - 20, fill=rgba(ink), width=w)
    a = math.radians(end)
    tip = (cx + radius * math.cos(a), cy + radius * math.sin(a))
    along, out = (-math.sin(a), math.cos(a)), (math.cos(a), math.sin(a))
    head = [
        (tip[0] + along[0] * r * 0.5, tip[1] + along[1] * r * 0.5),
        (tip[0] + out[0] * r * 0.5, tip[1] + out[1] * r * 0.5),
        (tip[0] - out[0] * r * 0.5, tip[1] - out[1] * r * 0.5),
    ]
    c.fill(polygon_mask(c, head), ink)


def grid(c, cx, cy, r, ink):
    s = r * 0.62
    for ix in (-1, 1):
        for iy in (-1, 1):
            x, y = cx + ix * s * 0.62, cy + iy * s * 0.62
            c.fill(rounded_rect_mask(c, (x - s * 0.5, y - s * 0.5, x + s * 0.5, y + s * 0.5), s * 0.18), ink)


def play(c, cx, cy, r, ink):
    c.fill(polygon_mask(c, [(cx - r * 0.55, cy - r * 0.8), (cx + r * 0.85, cy), (cx - r * 0.55, cy + r * 0.8)]), ink)


def forward(c, cx, cy, r, ink):
    for dx in (-0.55, 0.35):
        x = cx + dx * r
        c.fill(polygon_mask(c, [(x - r * 0.35, cy - r * 0.7), (x + r * 0.6, cy), (x - r * 0.35, cy + r * 0.7)]), ink)


def pause(c, cx, cy, r, ink):
    for dx in (-0.38, 0.38):
        x = cx + dx * r
        c.fill(rounded_rect_mask(c, (x - r * 0.2, cy - r * 0.7, x + r * 0.2, cy + r * 0.7), r * 0.08), ink)


def back(c, cx, cy, r, ink):
    d = _draw(c)
    w = round(c.s(r * 0.34))
    d.line(c.points([(cx - r * 0.45, cy), (cx + r * 0.7, cy)]), fill=rgba(ink), width=w)
    c.fill(polygon_mask(c, [(cx - r * 0.85, cy), (cx - r * 0.15, cy - r * 0.7), (cx - r * 0.15, cy + r * 0.7)]), ink)


def gear(c, cx, cy, r, ink):
    teeth = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        rr = r * (0.95 if (i // 2) % 2 == 0 else 0.72)
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    m = polygon_mask(c, teeth)
    hole = ellipse_mask(c, (cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3))
    c.fill(ImageChops.subtract(m, hole), ink)


def clock(c, cx, cy, r, ink, face="#ffffff"):
    d = _draw(c)
    c.fill(rounded_rect_mask(c, (cx - r * 0.22, cy - r * 1.12, cx + r * 0.22, cy - r * 0.82), r * 0.08), ink)
    c.fill(ellipse_mask(c, (cx - r * 0.9, cy - r * 0.85, cx + r * 0.9, cy + r * 0.95)), ink)
    c.fill(ellipse_mask(c, (cx - r * 0.7, cy - r * 0.65, cx + r * 0.7, cy + r * 0.75)), face)
    w = round(c.s(r * 0.14))
    oy = cy + r * 0.05
    d.line(c.points([(cx, oy), (cx, oy - r * 0.5)]), fill=rgba(ink), width=w)
    d.line(c.points([(cx, oy), (cx + r * 0.36, oy + r * 0.12)]), fill=rgba(ink), width=w)


def bomb(c, cx, cy, r, ink, body="#3a3550"):
    d = _draw(c)
    d.line(
        c.points([(cx + r * 0.35, cy - r * 0.55), (cx + r * 0.65, cy - r * 0.9)]),
        fill=rgba("#8a6a3a"),
        width=round(c.s(r * 0.14)),
    )
    c.fill(polygon_mask(c, star_points(cx + r * 0.72, cy - r * 0.98, r * 0.38, r * 0.15, n=6)), "#ffcf3a")
    c.fill(
        rounded_rect_mask(c, (cx + r * 0.12, cy - r * 0.72, cx + r * 0.58, cy - r * 0.38), r * 0.06), darker(body, 0.2)
    )
    c.fill(ellipse_mask(c, (cx - r * 0.78, cy - r * 0.55, cx + r * 0.7, cy + r * 0.93)), body)
    c.fill(ellipse_mask(c, (cx - r * 0.5, cy - r * 0.3, cx - r * 0.15, cy + r * 0.05)), lighter(body, 0.5))


def lock(c, cx, cy, r, ink, opened=False):
    d = _draw(c)
    w = round(c.s(r * 0.26))
    shift = r * 0.55 if opened else 0
    d.arc(
        c.box(cx - r * 0.5 + shift, cy - r * 1.0, cx + r * 0.5 + shift, cy + r * 0.05),
        180,
        360,
        fill=rgba(darker(ink, 0.25)),
        width=w,
    )
    d.line(
        c.points([(cx - r * 0.5 + shift + r * 0.13, cy - r * 0.48), (cx - r * 0.5 + shift + r * 0.13, cy - r * 0.1)]),
        fill=rgba(darker(ink, 0.25)),
        width=w,
    )
    if not opened:
        d.line(
            c.points([(cx + r * 0.5 - r * 0.13, cy - r * 0.48), (cx + r * 0.5 - r * 0.13, cy - r * 0.1)]),
            fill=rgba(darker(ink, 0.25)),
            width=w,
        )
    body = rounded_rect_mask(c, (cx - r * 0.72, cy - r * 0.2, cx + r * 0.72, cy + r * 0.9), r * 0.2)
    glossy(c, body, ink, border=1.2)
    c.fill(ellipse_mask(c, (cx - r * 0.14, cy + r * 0.16, cx + r * 0.14, cy + r * 0.44)), darker(ink, 0.55))
    c.fill(
        rounded_rect_mask(c, (cx - r * 0.06, cy + r * 0.3, cx + r * 0.06, cy + r * 0.66), r * 0.04), darker(ink, 0.55)
    )


def star(c, cx, cy, r, base, lit=True):
    pts = star_points(cx, cy + r * 0.06, r, r * 0.5)
    m = polygon_mask(c, pts)
    if lit:
        c.shadow(m, 0, r * 0.06, r * 0.05, (120, 60, 0, 110))
        glossy(c, m, base, top_light=0.5, bottom_dark=0.15, border=max(1.0, r * 0.08))
    else:
        c.fill(m, (90, 70, 60, 110))
        c.fill(shrink_mask(m, max(1.0, r * 0.08)), (255, 255, 255, 90))
