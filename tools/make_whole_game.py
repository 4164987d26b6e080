#!/usr/bin/env python3
"""Writes tests/scripts/whole_game.script: all ten levels in one run from a fresh data folder,
from the title to the game-complete scene, made of each level's playthrough script.

    tools/make_whole_game.py           writes it
    tools/make_whole_game.py --check   exits 1 when the file is not what the playthroughs make

Each level's playthrough starts from the level select; here the previous level's continue button
leads in, so a level's own start (the wait, the play button, its level button) is left out, and
its script ends with its continue button and the checks right after it.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "tests", "scripts")
LEVELS = 10


def level_lines(level):
    path = os.path.join(SCRIPTS, f"level{level}_playthrough.script")
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    out = []
    started = level == 1
    after_continue = False
    for line in lines:
        if line.startswith("#!"):
            continue
        if not started:
            # The level's own way in from the title stays out: the previous level led here.
            if re.fullmatch(rf"tap le{level}", line.strip()):
                started = True
            continue
        if after_continue and not line.startswith("expect "):
            break
        out.append(line)
        if re.fullmatch(rf"tap continue{level}", line.strip()):
            after_continue = True
    return out


def main():
    out = [
        "# The whole game in one run from a fresh data folder: the title, the ten levels one after",
        "# another through their continue buttons, and the game-complete scene; the sequel prompts",
        "# are declined. Written by tools/make_whole_game.py from the levels' playthrough scripts.",
    ]
    for level in range(1, LEVELS + 1):
        out.append(f"# Level {level}.")
        out += level_lines(level)
        if level < LEVELS:
            out.append(f"expect progress {level}")
    out.append("expect scene 92")
    out.append("expect progress 10")
    text = "\n".join(out) + "\n"
    path = os.path.join(SCRIPTS, "whole_game.script")
    if sys.argv[1:] == ["--check"]:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{path} is behind the levels' playthroughs: run tools/make_whole_game.py")
                return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
