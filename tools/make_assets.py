#!/usr/bin/python3
"""Generates every asset the game loads into assets/ (or the folder given).

Run from anywhere: /usr/bin/python3 tools/make_assets.py [OUT_DIR]
The output is deterministic: the same packages give the same bytes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_hints  # noqa: E402
import art_scenes  # noqa: E402
import art_tiles  # noqa: E402
import art_ui  # noqa: E402
import particles  # noqa: E402
from banded_png import save_banded_png  # noqa: E402
import sheet  # noqa: E402
import sounds  # noqa: E402
from art_kit import FONT_PATH, save_jpg, save_png  # noqa: E402
from fontTools import subset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

FONT_LICENCE = "/usr/share/doc/fonts-eurofurence/copyright"
# The game's TrueType font is the caption face cut to printable ASCII, every letter the game's
# labels show (all of them English words and digits): a sixth of the face's bytes, which the
# page downloads.
SHIPPED_FONT_CHARACTERS = list(range(0x20, 0x7F))
LICENCE_NOTE = "fonts/Marker Felt.ttf is eurofurence bold by tobias b köhler, cut to ASCII.\n\n"


def write_bytes(out, name, data):
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_sheet(out):
    frames = art_tiles.tile_frames()
    frames.update(art_ui.ui_frames())
    frames.update(art_hints.hint_frames())
    texture, plist = sheet.build(frames, "all.png")
    # In bands, so that the game decodes the sheet, its largest picture, on several threads.
    os.makedirs(os.path.join(out, "img"), exist_ok=True)
    save_banded_png(texture, os.path.join(out, "img/all.png"))
    write_bytes(out, "img/all.plist", plist)


def make_images(out):
    save_jpg(art_scenes.background(), os.path.join(out, "img/background.jpg"))
    save_jpg(art_scenes.start_picture(), os.path.join(out, "img/start.jpg"))
    save_png(art_ui.prop_icon(80, "time"), os.path.join(out, "img/icon_pic_time.png"))
    save_png(art_ui.prop_icon(80, "bang"), os.path.join(out, "img/icon_pic_bang.png"))
    for colour in range(1, 8):
        save_png(art_tiles.lizi(colour), os.path.join(out, f"effect/lizi_{colour}.png"))
    save_png(art_tiles.spark(), os.path.join(out, "effect/spark.png"))
    for name, data in particles.descriptions().items():
        write_bytes(out, name, data)
    for name, strip in art_scenes.digit_fonts().items():
        save_png(strip, os.path.join(out, name))


def shipped_font():
    """The caption face as the game ships it: printable ASCII only, its names and licence kept."""
    face = TTFont(FONT_PATH, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=SHIPPED_FONT_CHARACTERS)
    subsetter.subset(face)
    return face


def make_fonts(out):
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    shipped_font().save(os.path.join(out, "fonts/Marker Felt.ttf"))
    with open(FONT_LICENCE, encoding="utf-8") as f:
        licence = f.read()
    write_bytes(out, "fonts/LICENSE-eurofurence.txt", (LICENCE_NOTE + licence).encode("utf-8"))


def make_sounds(out):
    for name, samples in sounds.effects().items():
        sounds.encode(samples, os.path.join(out, name))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    for step in (make_sheet, make_images, make_fonts, make_sounds):
        print(f"make_assets: {step.__name__[5:]}", flush=True)
        step(out)
    print(f"make_assets: done, output in {out}")


if __name__ == "__main__":
    main()
