#!/usr/bin/env python3
"""The layer and formatting checks catch what they are for, on fixtures of their own."""

import json
import os
import subprocess
import tempfile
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


    def test_a_call_upward_fails_in_the_built_objects_though_every_include_runs_down(self):
        root = os.path.join(HERE, "links")
        with tempfile.TemporaryDirectory() as build:
            commands = []
            for source in ("game/app/Moves.cpp", "game/board/Tile.cpp", "game/ui/Button.cpp"):
                output = source.replace("/", "_") + ".o"
                command = ["c++", "-I", root, "-c", os.path.join(root, source), "-o", output]
                subprocess.run(command, cwd=build, check=True)
                commands.append({"directory": build, "file": os.path.join(root, source),
                                 "command": " ".join(command)})
            with open(os.path.join(build, "compile_commands.json"), "w") as f:
                json.dump(commands, f)
            code, out = run("check-layers", root, "--objects", build)
        self.assertEqual(code, 1, out)
        self.assertIn("game/ui/Button.cpp: calls toMenu() of game/app/Moves.cpp, against the order",
                      out)
        self.assertNotIn("tileSize", out)
        self.assertEqual(out.count("calls"), 1, out)

    def test_a_script_that_leaves_engine_out_fails_on_the_count_of_files(self):
        with open(os.path.join(SCRIPTS, "check-layers")) as f:
            script = f.read()
        skipping = script.replace("for top in PRODUCT:", "for top in PRODUCT[1:]:")
        self.assertNotEqual(skipping, script, "the walk of the product folders has moved")
        with tempfile.TemporaryDirectory() as scratch:
            mutant = os.path.join(scratch, "check-layers")
            with open(mutant, "w") as f:
                f.write(skipping)
            done = subprocess.run(["python3", mutant, os.path.join(SCRIPTS, "..")],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertRegex(done.stdout, r"check-layers: read \d+ files of the \d+ in the tree")


class CheckFormatTest(unittest.TestCase):
    def test_a_misformatted_file_fails_and_a_formatted_one_passes(self):
        cases = [("misformatted.cpp", 1), ("formatted.cpp", 0)]
        for name, expected in cases:
            code, out = run("check-format", os.path.join(HERE, "format", name))
            self.assertEqual(code, expected, f"{name}: {out}")


if __name__ == "__main__":
    unittest.main()
