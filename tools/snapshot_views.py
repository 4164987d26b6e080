#!/usr/bin/env python3
"""Draws every view of a room as its playthrough leaves it, for a person to look at side by side.

    tools/snapshot_views.py BUILD/pellimore LEVEL OUTDIR [WIDTH]

Plays tests/scripts/levelN_playthrough.script headless up to its level's end, then enters every
scene of the level directly (the runner's `visit`) and writes OUTDIR/sceneNNN.png with the runner's
`snapshot` (the window's own drawing, offscreen). WIDTH is 800 unless given. With LEVEL 0 it draws
the start of every room instead: each scene of each level before anything is done there.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIRST = {1: 5, 2: 13, 3: 31, 4: 52, 5: 73, 6: 93, 7: 115, 8: 133, 9: 154, 10: 174}


def level_of(scene):
    """The level a scene belongs to, as the game counts (0 for the shell's scenes)."""
    if scene < 5 or scene == 92 or scene > 201:
        return 0
    level = 0
    for n, first in FIRST.items():
        if scene >= first:
            level = n
    return level


def scenes_of(level):
    """The level's scenes with a layout, but its end (the scene that hides the slots)."""
    out = []
    index = json.load(open(os.path.join(ROOT, "assets/layout/index.json")))
    for name in index:
        doc = json.load(open(os.path.join(ROOT, "assets/layout", name)))
        for number, scene in doc.get("scenes", {}).items():
            if level_of(int(number)) == level and not scene.get("hideSlots"):
                out.append(int(number))
    return sorted(out)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    game, level, outdir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width = sys.argv[4] if len(sys.argv) > 4 else "800"
    os.makedirs(outdir, exist_ok=True)
    lines = []
    levels = [level] if level else list(range(1, 11))
    if level:
        script = os.path.join(ROOT, "tests/scripts", "level%d_playthrough.script" % level)
        for line in open(script):
            # The level ends at the continue button of its last scene; the views are drawn before it.
            if line.startswith("tap continue"):
                break
            if not line.startswith("expect"):
                lines.append(line.rstrip("\n"))
    else:
        lines.append("wait 5000")
    for n in levels:
        for scene in scenes_of(n):
            lines.append("visit %d" % scene)
            lines.append("snapshot %s %s" % (os.path.join(os.path.abspath(outdir), "scene%03d.png" % scene), width))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "views.script")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        run = subprocess.run(["bash", os.path.join(ROOT, "tests/scripts/run_script.sh"), game, path, os.path.join(tmp, "run")],
                             capture_output=True, text=True)
        print(run.stdout[-4000:], end="")
        if run.returncode != 0:
            sys.exit(run.returncode)


if __name__ == "__main__":
    main()
