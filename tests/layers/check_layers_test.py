#!/usr/bin/env python3
"""scripts/check-layers over a small tree made for each case: one clean tree, and one fault
each that the check must name (and fail on)."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers")

RULES = """# The rule of the tree below.
```layers
tier  app
tier  redraw
tier  scene dialogs audio
tier  fish
tier  res
tier  platform/toolkit
tier  platform/os
allow dialogs -> audio/player.h  the dialog plays the user's music
only  SDL*.h -- platform/toolkit
```
"""

CLEAN = {
    "src/app/main.cpp": '#include "scene/scene.h"\n#include "platform/os/log.h"\n',
    "src/redraw/damage.h": '#include "scene/scene.h"\n',
    "src/scene/scene.h": '#pragma once\n#include <cstdint>\n#include "fish/fish.h"\n',
    "src/scene/scene.cpp": '#include "scene/scene.h"\n#include <GL/gl.h>\n',
    "src/dialogs/dlg.h": "#pragma once\n",
    "src/dialogs/dlg.cpp": '#include "dialogs/dlg.h"\n#include "audio/player.h"\n',
    "src/audio/player.h": "#pragma once\n",
    "src/audio/other.h": "#pragma once\n",
    "src/fish/fish.h": '#pragma once\n#include "res/ids.h"\n',
    "res/ids.h": '#pragma once\n#include "platform/os/log.h"\n',
    "src/platform/toolkit/window.h": '#pragma once\n#include "platform/os/log.h"\n',
    "src/platform/toolkit/window.cpp": '#include "platform/toolkit/window.h"\n#include <SDL.h>\n',
    "src/platform/os/log.h": "#pragma once\n",
    "src/platform/os/log.cpp": '#include "log.h"\n',
}

# (what is wrong, files added or replaced, words the report must hold)
FAULTS = [
    ("a core header includes the scene above it",
     {"src/fish/fish.h": '#include "scene/scene.h"\n'}, "fish -> \"scene/scene.h\" runs up"),
    ("the platform includes the aquarium",
     {"src/platform/os/log.h": '#include "fish/fish.h"\n'}, "runs up the layers, to fish"),
    ("a lower room includes a higher room",
     {"src/platform/os/log.cpp": '#include "platform/toolkit/window.h"\n'},
     "runs up the layers, to platform/toolkit"),
    ("the resources include the aquarium",
     {"res/ids.h": '#include "fish/fish.h"\n'}, "res -> \"fish/fish.h\" runs up"),
    ("the scene includes a dialog beside it",
     {"src/scene/scene.cpp": '#include "dialogs/dlg.h"\n'}, "runs sideways within the tier"),
    ("an allow line names one header, not its whole folder",
     {"src/dialogs/dlg.cpp": '#include "audio/player.h"\n#include "audio/other.h"\n'},
     "dialogs -> \"audio/other.h\" runs sideways"),
    ("an allow line excuses nothing",
     {"src/dialogs/dlg.cpp": '#include "dialogs/dlg.h"\n'}, "excuses no include any more"),
    ("a new folder has no tier",
     {"src/newcomer/thing.cpp": '#include "fish/fish.h"\n'}, "folder newcomer is in no tier"),
    ("a file left at the top of the platform",
     {"src/platform/stray.h": "#pragma once\n"}, "folder platform is in no tier"),
    ("an include of a file left at the top of the platform",
     {"src/platform/stray.h": "#pragma once\n",
      "src/app/main.cpp": '#include "platform/stray.h"\n'}, "a folder in no tier"),
    ("SDL outside its rooms",
     {"src/scene/scene.cpp": "#include <SDL.h>\n"}, "<SDL.h> is private to platform/toolkit"),
    ("an include of a header that is not there",
     {"src/app/main.cpp": '#include "scene/gone.h"\n'}, '"scene/gone.h" names no file'),
    ("an indented include with spaces after the hash",
     {"src/fish/fish.h": '#pragma once\n  #  include "app/app.h"\n', "src/app/app.h": ""},
     "runs up the layers, to app"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"docs/ARCHITECTURE.md": RULES, **files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rule_passes(self):
        code, report = run_check(CLEAN)
        self.assertEqual(code, 0, report)

    def test_each_fault_fails_the_check_and_is_named(self):
        for what, change, words in FAULTS:
            with self.subTest(what):
                code, report = run_check({**CLEAN, **change})
                self.assertEqual(code, 1, report)
                self.assertIn(words, report)

    def test_a_rule_file_without_tiers_fails(self):
        code, report = run_check({**CLEAN, "docs/ARCHITECTURE.md": "no rules here\n"})
        self.assertNotEqual(code, 0, report)


if __name__ == "__main__":
    unittest.main()
