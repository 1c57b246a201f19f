"""The hints the game scene lays over its board.

no_moves.png: shown while the board holds no group of three, centred over the board (at
most 476 wide, so it lies inside the board's 7 columns and off the HUD above and below).
"""

from art_kit import Canvas, fit_text, rounded_rect_mask, shrink_mask, text_layer


def no_moves(w, h):
    """The dead board's caption: outlined words on a dark plate with a white rim. Flat
    colours, which the page's lossless pictures keep in a third fewer bytes than gradients."""
    c = Canvas(w, h)
    m = rounded_rect_mask(c, (2, 2, w - 2, h - 2), h / 2)
    c.fill(m, (255, 255, 255, 255))
    c.fill(shrink_mask(m, 3), (99, 61, 170, 240))
    img = fit_text(
        lambda s: text_layer("No moves! Use the bomb", s, fill="#ffe27a", stroke="#5a1e6e", stroke_w=max(2, s // 9)),
        w - h,
        h - 16,
        h,
    )
    c.paste_centered(img, w / 2, h / 2)
    return c.result()


def hint_frames():
    """Frame name -> picture for the hints of the sprite sheet."""
    return {"no_moves.png": no_moves(420, 76)}
