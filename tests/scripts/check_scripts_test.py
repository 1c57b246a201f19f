#!/usr/bin/env python3
"""The layer and formatting checks catch what they are for, on fixtures of their own."""

import os
import subprocess
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")


def run(script, *args):
    done = subprocess.run([os.path.join(SCRIPTS, script), *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_every_planted_fault_is_named(self):
        code, out = run("check-layers", os.path.join(HERE, "layers"))
        self.assertEqual(code, 1, out)
        for fault in [
            "circle: game/board/Row -> game/board/Tile",
            "game/state/Store.cpp: includes game/board/Tile.h, against the order",
            "game/menus/Menu.cpp: includes game/play/Game.h, against the order",
            "game/state/Records.cpp: includes engine/scene/Node.h; state/ uses no scene-graph",
            "game/ui/Button.cpp: includes <SDL2/SDL.h>; only engine/backend/sdl/ uses SDL",
            "engine/softrender/Canvas.cpp: includes engine/backend/sdl/SdlTexture.h; the engine "
            "knows no backend",
        ]:
            self.assertIn(fault, out)


class CheckFormatTest(unittest.TestCase):
    def test_a_misformatted_file_fails_and_a_formatted_one_passes(self):
        cases = [("misformatted.cpp", 1), ("formatted.cpp", 0)]
        for name, expected in cases:
            code, out = run("check-format", os.path.join(HERE, "format", name))
            self.assertEqual(code, expected, f"{name}: {out}")


if __name__ == "__main__":
    unittest.main()
