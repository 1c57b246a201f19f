"""Panels, buttons, captions and badges of the sprite sheet.

Sizes follow the layouts the screens use: every child a screen places on one
of these pictures lands inside it (positions noted beside each size).
"""

from PIL import Image, ImageChops, ImageDraw

import art_icons
from art_people import girl
from art_kit import (
    Canvas,
    darker,
    ellipse_mask,
    fit_text,
    glossy,
    gradient_text,
    lighter,
    polygon_mask,
    rgba,
    rounded_rect_mask,
    shrink_mask,
    text_layer,
    vertical_gradient,
)

INK = "#7a3b12"  # warm brown for text on the cream panels
PINK = "#ff6f9c"
GREEN = "#4cc35a"
ORANGE = "#ff9b2e"
BLUE = "#3d8ff0"
GOLD = "#ffc928"
PANEL_FRAME = 8  # how far in from the dialog panel's edges its face begins
PANEL_TRAY = 72  # the height of the tray along the panel's bottom that holds the buttons
# The least a fingertip hits surely: a button's picture, which the game's menus take touches
# on, is at least this wide and high, with a clear margin round a smaller drawn button.
TOUCH = 60
# The success dialog's girl stands just above its tray: her picture, 290 high at the panel's
# middle, ends 60 above the panel's bottom.
SUCCESS_GIRL_LIFT = PANEL_TRAY + 4 - 60


def caption(w, h, text, top="#ffffff", bottom="#ffe27a", stroke="#8a2d5c"):
    """A word in the display font with a coloured face and outline, centred in w x h."""
    c = Canvas(w, h)
    img = fit_text(lambda s: gradient_text(text, s, top, bottom, stroke, max(2, s // 9), spacing=-2), w - 2, h - 2, h)
    c.paste_centered(img, w / 2, h / 2)
    return c.result()


def panel_text(w, h, text, size):
    """Plain dark text for the cream dialog panel, centred in w x h."""
    c = Canvas(w, h)
    img = fit_text(lambda s: text_layer(text, s, fill=INK, spacing=2), w - 2, h - 2, size)
    c.paste_centered(img, w / 2, h / 2)
    return c.result()


def pill(c, box, base, radius=None):
    x0, y0, x1, y1 = box
    m = rounded_rect_mask(c, box, radius if radius is not None else (y1 - y0) / 2)
    c.shadow(m, 0, 2, 1.5, (0, 0, 0, 80))
    glossy(c, m, base, border=2.2)
    return m


def button(w, h, base, icon, label, main=False):
    """A glossy pill filling its picture, its shadow within it, with a white pictogram on
    the left and a one-word label. The `main` way on of a dialog wears a white rim."""
    c = Canvas(w, h)
    if main:
        rim = rounded_rect_mask(c, (0, 0, w, h - 3), (h - 3) / 2)
        c.shadow(rim, 0, 2, 1.5, (0, 0, 0, 90))
        c.fill(rim, "#ffffff")
        pill(c, (2.5, 2.5, w - 2.5, h - 5.5), base)
    else:
        pill(c, (1, 1, w - 1, h - 4), base)
    mid = (h - 3) / 2
    r = h * 0.22
    icon(c, 8 + r, mid, r, "#ffffff")
    left = 2 * r + 11
    text = fit_text(
        lambda s: text_layer(label, s, fill="#ffffff", stroke=darker(base, 0.45), stroke_w=2),
        w - left - 7,
        h - 12,
        h * 0.55,
    )
    c.paste_centered(text, (left + w - 6) / 2, mid)
    return c.result()


def pad(img, left=0, top=0, right=0, bottom=0):
    """The picture on a larger transparent one, with that many free pixels on each side."""
    out = Image.new("RGBA", (img.width + left + right, img.height + top + bottom), (0, 0, 0, 0))
    out.paste(img, (left, top))
    return out


def touch_area(img, lift=0):
    """The drawn button `img` in a picture at least TOUCH x TOUCH, drawn `lift` above the
    picture's centre."""
    w, h = max(img.width, TOUCH), max(img.height, TOUCH)
    left, top = (w - img.width) // 2, (h - img.height) // 2 - lift
    return pad(img, left=left, top=top, right=w - img.width - left, bottom=h - img.height - top)


def round_button(size, base, icon, icon_scale=0.36):
    c = Canvas(size, size)
    m = ellipse_mask(c, (2, 2, size - 2, size - 4))
    c.shadow(m, 0, 2, 1.5, (0, 0, 0, 90))
    glossy(c, m, base, border=2.2)
    icon(c, size / 2, (size - 2) / 2, size * icon_scale, "#ffffff")
    return c.result()


def prop_icon(size, kind):
    """The two help buttons: a clock that refills time and a bomb that clears a colour."""
    c = Canvas(size, size)
    m = ellipse_mask(c, (3, 3, size - 3, size - 5))
    c.shadow(m, 0, 2, 2, (0, 0, 0, 100))
    glossy(c, m, "#ffd23f" if kind == "time" else "#ff6a5c", border=2.5)
    inner = ellipse_mask(c, (9, 9, size - 9, size - 11))
    c.fill(inner, (255, 255, 255, 70))
    if kind == "time":
        art_icons.clock(c, size / 2, size / 2, size * 0.3, "#6a4300")
        plus = text_layer("+", size * 0.2, fill="#ffffff", stroke="#2f8a3a", stroke_w=2)
        c.paste_centered(plus, size * 0.78, size * 0.26)
    else:
        art_icons.bomb(c, size / 2 - 2, size / 2 + 2, size * 0.3, "#ffffff")
    return c.result()


def dialog_panel(w, h):
    """The cream card of every dialog, its frame close to the picture's edge: the titles at
    y 355-365 sit on it and the button rows centred 30 above its bottom lie inside the frame
    (whose face begins PANEL_FRAME in from every edge)."""
    c = Canvas(w, h)
    outer = rounded_rect_mask(c, (1, 1, w - 1, h - 1), 26)
    c.fill(outer, darker(ORANGE, 0.3))
    rim = rounded_rect_mask(c, (3, 3, w - 3, h - 3), 24)
    c.fill(rim, vertical_gradient(c.img.size, [(0, lighter(ORANGE, 0.35)), (1, ORANGE)]))
    f = PANEL_FRAME
    face = rounded_rect_mask(c, (f, f, w - f, h - f), 20)
    c.shadow(face, 0, 1.5, 1.5, (120, 50, 0, 110))
    c.fill(face, vertical_gradient(c.img.size, [(0, "#fffdf6"), (1, "#ffecc9")]))
    # a deeper tray along the bottom holds the button rows
    tray, d = c.mask()
    d.rectangle(c.box(0, h - PANEL_TRAY, w, h), fill=255)
    c.fill(ImageChops.multiply(tray, face), "#ffdca6")
    d = ImageDraw.Draw(c.img)
    d.line(c.points([(f + 10, h - PANEL_TRAY), (w - f - 10, h - PANEL_TRAY)]), fill=rgba("#f3bf7a"), width=c.s(2))
    return c.result()


def progress(w, h, filled):
    """The clock's trough, or the bar that fills it (same size so they overlay exactly)."""
    c = Canvas(w, h)
    if not filled:
        m = rounded_rect_mask(c, (0, 0, w, h), h / 2)
        c.fill(m, (255, 255, 255, 230))
        c.fill(shrink_mask(m, 2), (60, 40, 90, 200))
        return c.result()
    m = rounded_rect_mask(c, (3, 3, w - 3, h - 3), (h - 6) / 2)
    grad = vertical_gradient(c.img.size, [(0, "#b6ff7a"), (0.5, "#52d64a"), (1, "#2f9e3a")])
    c.fill(m, grad)
    shine = rounded_rect_mask(c, (8, 4, w - 8, h / 2), (h / 2 - 4) / 2)
    c.fill(shine, (255, 255, 255, 90))
    return c.result()


def toggle(w, h, on):
    """Option switch: green with the knob right when on, grey with it left when off."""
    c = Canvas(w, h)
    base = GREEN if on else "#a9a3a0"
    pill(c, (2, 2, w - 2, h - 4), base)
    k = h - 10
    kx = w - 6 - k if on else 6
    knob = ellipse_mask(c, (kx, 4, kx + k, 4 + k))
    glossy(c, knob, "#ffffff", top_light=0.0, bottom_dark=0.12, border=1.2)
    label = text_layer("ON" if on else "OFF", h * 0.42, fill="#ffffff", stroke=darker(base, 0.45), stroke_w=2)
    c.paste_centered(label, (6 + w - 6 - k) / 2 if on else (kx + k + w) / 2, (h - 2) / 2)
    return c.result()


def plate(w, h):
    """Dark rounded plate behind the mode progress text (drawn by the game in white)."""
    c = Canvas(w, h)
    m = rounded_rect_mask(c, (1, 1, w - 1, h - 1), h / 2)
    c.fill(m, (255, 255, 255, 200))
    c.fill(shrink_mask(m, 2), vertical_gradient(c.img.size, [(0, "#7b4fc9"), (1, "#4b2b8a")]))
    return c.result()


def card(w, h, base):
    """A mode card: white-rimmed rounded panel in the mode's colour."""
    c = Canvas(w, h)
    m = rounded_rect_mask(c, (4, 4, w - 4, h - 6), 28)
    c.shadow(m, 0, 4, 3, (0, 0, 0, 110))
    c.fill(m, "#ffffff")
    inner = shrink_mask(m, 4)
    c.fill(inner, vertical_gradient(c.img.size, [(0, lighter(base, 0.55)), (1, base)]))
    d = ImageDraw.Draw(c.img)
    for i in range(6):  # soft confetti dots in the empty right half
        x, y = 215 + i * 41, 24 + (i * 37) % 60
        d.ellipse(c.box(x, y, x + 10, y + 10), fill=(255, 255, 255, 60))
    return c.result()


def badge_play(size, disc):
    """The card's call to action: a round gold badge with an open lock, `disc` across at the
    top of its picture, whose bottom reaches down to the card's rim."""
    c = Canvas(size, size)
    x0, y0 = (size - disc) / 2, 2
    m = ellipse_mask(c, (x0, y0, x0 + disc, y0 + disc))
    c.shadow(m, 0, 2, 2, (0, 0, 0, 100))
    glossy(c, m, GOLD, border=2.5)
    art_icons.lock(c, size / 2 + 1.5, y0 + disc / 2 + 2.5, disc * 0.3, "#ffffff", opened=True)
    return c.result()


def level_button(w, h, locked):
    """A level slot; the unlocked one leaves its middle free for the level number."""
    c = Canvas(w, h)
    base = "#a39aa8" if locked else "#3fb6ff"
    m = rounded_rect_mask(c, (3, 3, w - 3, h - 5), 20)
    c.shadow(m, 0, 3, 2, (0, 0, 0, 100))
    c.fill(m, "#ffffff")
    glossy(c, shrink_mask(m, 3), base, border=1.5)
    if locked:
        art_icons.lock(c, w / 2, h / 2 - 2, h * 0.3, "#ffd84a")
    else:
        c.fill(ellipse_mask(c, (w / 2 - 30, h / 2 - 34, w / 2 + 30, h / 2 + 6)), (255, 255, 255, 60))
    return c.result()


def star_strip(w, h, lit):
    """Three small stars above a level button, `lit` of them gold."""
    c = Canvas(w, h)
    r = h * 0.46
    for i in range(3):
        cx = w / 2 + (i - 1) * (r * 2.05)
        cy = h / 2 + (2 if i == 1 else 4) - 3
        art_icons.star(c, cx, cy, r if i == 1 else r * 0.9, GOLD, lit=i < lit)
    return c.result()


def big_star(size, lit):
    c = Canvas(size, size)
    art_icons.star(c, size / 2, size / 2, size * 0.47, GOLD, lit=lit)
    return c.result()


def page_background(w, h, top):
    """A page of the level grid: a soft translucent board with rounded corners, clear above
    `top`, where the grid's first row of stars ends."""
    c = Canvas(w, h)
    m = rounded_rect_mask(c, (12, top, w - 12, h - 4), 26)
    c.fill(m, (255, 255, 255, 170))
    c.fill(shrink_mask(m, 3), (255, 255, 255, 90))
    return c.result()


def dot(size, current):
    c = Canvas(size, size)
    m = ellipse_mask(c, (4, 4, size - 4, size - 4))
    if current:
        glossy(c, m, PINK, border=1.5)
    else:
        c.fill(m, (255, 255, 255, 200))
        c.fill(shrink_mask(m, 1.5), (120, 100, 140, 160))
    return c.result()


def error_mark(size):
    """The refused-tap mark: a red disc with a white cross."""
    c = Canvas(size, size)
    m = ellipse_mask(c, (4, 4, size - 4, size - 4))
    c.shadow(m, 0, 3, 3, (0, 0, 0, 120))
    c.fill(m, "#ffffff")
    glossy(c, shrink_mask(m, 5), "#e8323c", border=2)
    d = ImageDraw.Draw(c.img)
    a, b = size * 0.33, size * 0.67
    for p, q in (((a, a), (b, b)), ((a, b), (b, a))):
        d.line(c.points([p, q]), fill=rgba("#ffffff"), width=c.s(size * 0.11))
    for x, y in ((a, a), (b, b), (a, b), (b, a)):
        rr = size * 0.055
        d.ellipse(c.box(x - rr, y - rr, x + rr, y + rr), fill=rgba("#ffffff"))
    return c.result()


def ribbon_title(w, h, text, base):
    """A dialog title: big outlined word over a small ribbon."""
    c = Canvas(w, h)
    pts = [(10, h * 0.3), (w - 10, h * 0.3), (w - 28, h * 0.62), (w - 10, h * 0.94), (10, h * 0.94), (28, h * 0.62)]
    rib = polygon_mask(c, pts)
    c.fill(rib, darker(base, 0.25))
    c.fill(rounded_rect_mask(c, (32, h * 0.22, w - 32, h * 0.86), 10), base)
    img = fit_text(
        lambda s: gradient_text(text, s, "#ffffff", "#fff0b0", darker(base, 0.5), max(2, s // 9)), w - 70, h - 2, h
    )
    c.paste_centered(img, w / 2, h * 0.52)
    return c.result()


def ui_frames():
    """Frame name -> picture for everything in the sheet except the tiles."""
    f = {}
    # game scene HUD: captions left of their numbers at x 130 and 100
    f["game_limit_txt.png"] = caption(116, 40, "Target")
    f["game_score_txt.png"] = caption(92, 40, "Score")
    f["pause.png"] = touch_area(round_button(54, PINK, art_icons.pause))
    f["progress_bg.png"] = progress(400, 20, False)
    f["progress_bar.png"] = progress(400, 20, True)
    f["combo.png"] = caption(124, 50, "Combo", top="#fff5a0", bottom="#ff9a2e", stroke="#8a2d10")
    for i, word in enumerate(["Good!", "Great!", "Super!", "Awesome!", "Amazing!"]):
        f[f"pop_word_{i}.png"] = caption(
            330,
            84,
            word,
            top="#ffffff",
            bottom=["#9ef07a", "#7ad8ff", "#ffd36a", "#ff9ad0", "#c9a0ff"][i],
            stroke="#5a1e6e",
        )
    f["error.png"] = error_mark(100)
    f["game_btn_bang.png"] = prop_icon(72, "bang")
    f["game_btn_time.png"] = prop_icon(72, "time")
    # dialogs: panel 480 x 410, titles at (240..290, 355..365), button rows centred at
    # (240, 30), 70 apart (pause, success: two 92 wide, the main way on 124) or 120 (fail, at
    # 0.9); each drawn 6 above its picture's centre, in the middle of the tray
    f["normal_dialog.png"] = dialog_panel(480, 410)
    f["pause_dialog_title.png"] = ribbon_title(300, 58, "Paused", BLUE)
    f["fail_dialog_title.png"] = ribbon_title(300, 58, "Time's Up!", "#e8504a")
    # placed at x 290, its banner drawn over the stars' row, centred at x 320, and clear of
    # their tops
    f["success_dialog_title.png"] = pad(ribbon_title(280, 50, "Level Clear!", GREEN), left=60, bottom=6)
    f["setting_title.png"] = ribbon_title(300, 58, "Settings", ORANGE)
    f["dialog_txt1.png"] = panel_text(250, 72, "Bomb: clears every tile\nof one colour", 22)
    f["dialog_txt2.png"] = panel_text(250, 72, "Clock: fills the timer\nback up to 30 seconds", 22)
    f["again_btn.png"] = touch_area(button(92, 44, ORANGE, art_icons.replay, "Again"), lift=6)
    f["return_btn.png"] = touch_area(button(92, 44, BLUE, art_icons.grid, "Menu"), lift=6)
    f["resume_btn.png"] = touch_area(button(124, 48, GREEN, art_icons.play, "Play", main=True), lift=6)
    f["next_btn.png"] = touch_area(button(124, 48, GREEN, art_icons.forward, "Next", main=True), lift=6)
    # her picture, 290 high at the panel's middle, has its left edge on the panel's: she
    # stands clear of its frame, on the tray
    f["success_girl.png"] = pad(
        girl(180, 290 - SUCCESS_GIRL_LIFT, "#5a3a2a", PINK, cheer=True), left=16, bottom=SUCCESS_GIRL_LIFT
    )
    f["success_star_ok.png"] = big_star(62, True)
    f["success_star_bg.png"] = big_star(62, False)
    f["succcess_socre.png"] = panel_text(90, 36, "Score", 28)
    f["succcess_bast.png"] = panel_text(90, 36, "Best", 28)
    # option dialog: captions at x 150, 80 apart; switches at x 330 stacked 40 apart, so 100
    # apart in their pictures of TOUCH: each caption is drawn 10 off its picture's centre,
    # beside its switch. The OK button's picture is centred 10 below its own height, drawn
    # 4 below that, in the tray.
    f["setting_words_1.png"] = pad(panel_text(160, 40, "Sound", 30), top=20)
    f["setting_words_2.png"] = pad(panel_text(160, 40, "Music", 30), bottom=20)
    f["setting_btn_open.png"] = touch_area(toggle(108, 40, True))
    f["setting_btn_close.png"] = touch_area(toggle(108, 40, False))
    f["setting_submit.png"] = touch_area(button(140, 48, GREEN, art_icons.play, "OK", main=True), lift=-4)
    # start screen prompt, its picture's bottom on the screen's: it pulses to 1.5 x about its
    # centre, so at most 320 wide and with a sixth of its height free below
    f["start_butn.png"] = pad(button(280, 76, PINK, art_icons.play, "Tap to Start"), bottom=16)
    # mode choice: cards 460 x 240 at y 660 / 400 / 140 on the background
    # one host per mode, each with her own hair style; she stands 19 up from the card's bottom
    hosts = [("#6b3e26", "#53c26b"), ("#e0a23a", ORANGE), ("#2b2340", "#e8504a")]
    for i, (hair, outfit) in enumerate(hosts, start=1):
        f[f"choice_item_girl{i}.png"] = girl(170, 214, hair, outfit, cheer=False, style=i)
    f["choice_item_bg.png"] = card(460, 240, "#ffb3d0")
    for i, (word, sub, colour) in enumerate(
        [("Easy", "20 levels", "#53c26b"), ("Normal", "30 levels", ORANGE), ("Hard", "40 levels", "#e8504a")], start=1
    ):
        f[f"choice_item_txt{i}.png"] = mode_title(236, 80, word, sub, colour)
    f["choice_item_num_txt.png"] = plate(140, 44)
    # the badge's picture at (395, 40) reaches the card's rim: the badge is drawn at its top
    f["choice_item_unlock.png"] = badge_play(64, 52)
    # level choice
    f["exit.png"] = round_button(64, BLUE, art_icons.back)
    f["setting.png"] = round_button(64, ORANGE, art_icons.gear, icon_scale=0.34)
    f["level_pageView_title.png"] = caption(320, 52, "Choose a Level")
    # the first row's stars end 100 below the page's top
    f["level_pageView_bg.png"] = page_background(480, 580, top=86)
    f["level_dot_bg.png"] = dot(24, False)
    f["level_dot_s.png"] = dot(24, True)
    f["level_page_lock_btn.png"] = level_button(92, 84, True)
    f["level_page_unlock_btn.png"] = level_button(92, 84, False)
    for n in range(4):
        f[f"level_star_{n}.png"] = star_strip(92, 30, n)
    return f


def mode_title(w, h, word, sub, colour):
    c = Canvas(w, h)
    big = fit_text(
        lambda s: gradient_text(word, s, "#ffffff", lighter(colour, 0.6), darker(colour, 0.45), max(2, s // 8)),
        w,
        h * 0.72,
        56,
    )
    c.paste_centered(big, w / 2, h * 0.38)
    small = text_layer(sub, 18, fill="#ffffff", stroke=darker(colour, 0.45), stroke_w=2)
    c.paste_centered(small, w / 2, h * 0.84)
    return c.result()
