"""The hints the game scene lays over its board.

no_moves.png: shown while the board holds no group of three, centred over the board (at
most 476 wide, so it lies inside the board's 7 columns and off the HUD above and below).
"""

from art_kit import Canvas, fit_text, gradient_text, rounded_rect_mask, shrink_mask, vertical_gradient


def no_moves(w, h):
    """The dead board's caption: outlined words on a dark, softly clear plate."""
    c = Canvas(w, h)
    m = rounded_rect_mask(c, (2, 2, w - 2, h - 2), h / 2)
    c.shadow(m, 0, 3, 3, (0, 0, 0, 110))
    c.fill(m, (255, 255, 255, 210))
    c.fill(shrink_mask(m, 3), vertical_gradient(c.img.size, [(0, (123, 79, 201, 230)), (1, (75, 43, 138, 230))]))
    img = fit_text(
        lambda s: gradient_text("No moves! Use the bomb", s, "#ffffff", "#ffe27a", "#5a1e6e", max(2, s // 9)),
        w - h,
        h - 16,
        h,
    )
    c.paste_centered(img, w / 2, h / 2)
    return c.result()


def hint_frames():
    """Frame name -> picture for the hints of the sprite sheet."""
    return {"no_moves.png": no_moves(420, 76)}
