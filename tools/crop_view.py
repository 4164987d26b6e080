#!/usr/bin/env python3
"""Writes a close-up background as a crop of its room's picture, so that both show the same furniture.

    tools/crop_view.py ROOM.svg X Y SCALE OUT.svg

The close-up shows the room's region from canvas point (X, Y) enlarged SCALE times over the whole
800x485 canvas. An object of the room at [x, y, w, h] stands in the close-up at
[(x - X) * SCALE, (y - Y) * SCALE, w * SCALE, h * SCALE].
"""
import re
import sys


def main():
    room, x, y, scale, out = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
    text = open(room, encoding="utf-8").read()
    box = "%g %g %g %g" % (x, y, round(800 / scale, 3), round(485 / scale, 3))
    text, n = re.subn(r'viewBox="[^"]*"', 'viewBox="%s"' % box, text, count=1)
    if n != 1:
        sys.exit("no viewBox in " + room)
    open(out, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main()
