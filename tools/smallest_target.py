#!/usr/bin/env python3
"""Finds the smallest target a finger must hit in the whole game and draws its grown area.

    tools/smallest_target.py BUILD/pellimore OUTDIR [LEVEL...]

Plays every level's playthrough headless (or only the LEVELs given) and lists the targets after
each of its actions (the runner's `print targets`). The target with the least picture on the
canvas (the shorter side on a tie) is the smallest; the tool plays its level again up to that
state and writes OUTDIR/smallest_target.png with `snapshot FILE 1600 targets`: every target's
grown area outlined, the smallest one's tinted with its picture's part that takes taps in white.
An outline is the area the hit rule grants; pictures drawn over it still take their own taps.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(game, lines, tmp, name):
    """Runs the runner lines as a script (its #! headers applied); what it printed."""
    path = os.path.join(tmp, name + ".script")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    done = subprocess.run(["bash", os.path.join(ROOT, "tests/scripts/run_script.sh"), game, path, os.path.join(tmp, name)],
                          capture_output=True, text=True)
    if done.returncode == 2:
        sys.exit("the runner refused %s:\n%s" % (name, done.stdout[-2000:]))
    return done.stdout


def parse_targets(line):
    """The targets of one `print targets` line: (name, picture rect, grown area)."""
    out = []
    for part in line.split(" | ")[1:]:
        words = part.split()
        if words[0] == "smallest":
            continue
        numbers = [float(v) for v in words[1:9]]
        out.append((words[0], numbers[:4], numbers[4:]))
    return out


def playthrough(level):
    """The level's playthrough lines, and the index of each line that acts (not a check or comment)."""
    lines = open(os.path.join(ROOT, "tests/scripts", "level%d_playthrough.script" % level)).read().splitlines()
    acts = [i for i, line in enumerate(lines) if line.strip() and not line.startswith("#") and not line.startswith("expect")]
    return lines, acts


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game, outdir = sys.argv[1], sys.argv[2]
    levels = [int(v) for v in sys.argv[3:]] or list(range(1, 11))
    os.makedirs(outdir, exist_ok=True)
    best = None
    with tempfile.TemporaryDirectory() as tmp:
        for level in levels:
            lines, acts = playthrough(level)
            listed = []
            for i, line in enumerate(lines):
                if line.startswith("expect"):
                    continue
                listed.append(line)
                if i in acts:
                    listed.append("print targets")
            printed = [l for l in run(game, listed, tmp, "level%d" % level).splitlines() if l.startswith("targets")]
            for act, line in zip(acts, printed):
                for name, picture, area in parse_targets(line):
                    size = (picture[2] * picture[3], min(picture[2], picture[3]))
                    if best is None or size < best[0]:
                        best = (size, level, act, name, picture, area)
        if best is None:
            sys.exit("no target found")
        size, level, act, name, picture, area = best
        lines, _ = playthrough(level)
        shot = os.path.join(os.path.abspath(outdir), "smallest_target.png")
        kept = [l for l in lines[:act + 1] if not l.startswith("expect")]
        printed = run(game, kept + ["print scene", "snapshot %s 1600 targets" % shot], tmp, "shot")
        scene = [l for l in printed.splitlines() if l.startswith("scene ")][-1]
    print("smallest target: %s on %s (level %d playthrough line %d)" % (name, scene, level, act + 1))
    print("  picture %gx%g at %g,%g; grown area %gx%g at %g,%g" % (picture[2], picture[3], picture[0], picture[1],
                                                                  area[2], area[3], area[0], area[1]))
    print("  drawn in %s" % shot)


if __name__ == "__main__":
    main()
