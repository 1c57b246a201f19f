"""Packs named frames into one texture and describes them in a frame list.

The list is an XML property list in the common sprite-sheet layout (format 2):
frames are never rotated or trimmed, and a 2-pixel gap keeps neighbours from
bleeding into each other when a frame is scaled.
"""

import plistlib

from PIL import Image

GAP = 2
SHEET_WIDTH = 1024


def pack(frames):
    """Shelf packing, tallest first: returns ({name: (x, y)}, (width, height))."""
    order = sorted(frames, key=lambda n: (-frames[n].height, -frames[n].width, n))
    places = {}
    x, y, shelf = GAP, GAP, 0
    for name in order:
        w, h = frames[name].size
        if x + w + GAP > SHEET_WIDTH:
            x, y, shelf = GAP, y + shelf + GAP, 0
        places[name] = (x, y)
        x += w + GAP
        shelf = max(shelf, h)
    height = y + shelf + GAP
    return places, (SHEET_WIDTH, (height + 3) // 4 * 4)


def build(frames, texture_name):
    """The packed texture and the property-list bytes that describe it."""
    places, size = pack(frames)
    texture = Image.new("RGBA", size, (0, 0, 0, 0))
    entries = {}
    for name, (x, y) in places.items():
        img = frames[name]
        texture.paste(img, (x, y))
        w, h = img.size
        entries[name] = {
            "frame": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}",
            "sourceSize": f"{{{w},{h}}}",
        }
    doc = {
        "frames": entries,
        "metadata": {"format": 2, "textureFileName": texture_name, "size": f"{{{size[0]},{size[1]}}}"},
    }
    return texture, plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True)
