#!/usr/bin/env python3
"""Writes tests/scripts/keyboard_level1.script: level 1's playthrough played with the keyboard alone.

Usage: tools/make_keyboard_script.py BUILD/pellimore

Every tap of tests/scripts/level1_playthrough.script becomes the shortest run of Tab or Shift+Tab
that brings the focus ring to that object, found by playing the game headless, then Enter. Run it
after a change to level 1's scenes or to the focus order; the script's checks fail until then.
"""

import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PLAYTHROUGH = ROOT / "tests" / "scripts" / "level1_playthrough.script"
OUT = ROOT / "tests" / "scripts" / "keyboard_level1.script"
MOST_KEYS = 40


def play(game, lines):
    """Output lines of the game playing `lines` from a fresh data folder."""
    with tempfile.TemporaryDirectory() as data:
        script = Path(data) / "probe.script"
        script.write_text("\n".join(lines) + "\n", encoding="utf-8")
        done = subprocess.run([game, "--headless", "--data-dir", data, "--script", str(script)],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
        return done.stdout.splitlines()


def keys_to(game, prefix, target):
    """The shortest list of focus keys after `prefix` that puts the ring on `target`."""
    if f"focus {target}" in play(game, prefix + ["print focus"]):
        return []  # still on it, as after pressing the same dial again
    best = None
    for key in ("tab", "shift-tab"):
        out = play(game, prefix + [f"key {key}", "print focus"] * MOST_KEYS)
        seen = [line.split(" ", 1)[1] for line in out if line.startswith("focus ")]
        if target in seen:
            count = seen.index(target) + 1
            if best is None or count < len(best):
                best = [f"key {key}"] * count
    return best


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game = sys.argv[1]
    actions = []
    for line in PLAYTHROUGH.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith(("#", "expect", "print")):
            actions.append(line)

    played = []
    written = [
        "# Level 1 from the title to its level-complete scene with the keyboard alone: Tab and Shift+Tab",
        "# move the focus ring (the room first, then the held items, then the menu and sound buttons),",
        "# Enter taps the focused object. No tap, no pointer. Written by tools/make_keyboard_script.py.",
    ]
    for action in actions:
        if not action.startswith("tap "):
            played.append(action)
            written.append(action)
            continue
        target = action.split(" ", 1)[1]
        keys = keys_to(game, played, target)
        if keys is None:
            print(f"no focus key reaches {target} after {len(played)} lines", file=sys.stderr)
            return 1
        played += keys + ["key enter"]
        written += keys + [f"expect focus {target}", "key enter"]
        if "scene 12" in play(game, played + ["print scene"]):
            break  # the level-complete scene: level 1 is done
    written += ["expect scene 12", "expect progress 1"]
    OUT.write_text("\n".join(written) + "\n", encoding="utf-8")
    presses = sum(1 for line in written if line.startswith("key "))
    enters = sum(1 for line in written if line == "key enter")
    print(f"{OUT.relative_to(ROOT)}: {presses} keys for {enters} taps")
    return 0


if __name__ == "__main__":
    sys.exit(main())
