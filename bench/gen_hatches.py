#!/usr/bin/env python3
"""Writes a hatch-heavy drawing and its twin without fills.

    bench/gen_hatches.py HATCHES.dxf OUTLINES.dxf [--hatches N] [--seed S]

N hatches (20,000 by default) on a grid, in turn solid, with a pattern of
two crossing line families, and with a pattern of two families one of them
dashed, each bounded by a square or a square with a square hole; the twin holds the same boundaries as closed LWPOLYLINEs,
so painting the two at the fitted view compares the fills' cost with the
outlines'.
"""

import argparse
import math
import random

CELL = 10.0
SIDE = 8.0
# Pattern lines 2 units apart: a few pixels at the fitted view of the grid.
SPACING = 2.0
# The dashed family's dash and gap: a few pixels each at the fitted view.
DASHES = (4.0, -2.0)


def square(x, y, side):
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side)]


def hatch_pairs(loops, kind, colour):
    """Kind 0 solid, 1 crossing lines, 2 crossing lines with the second
    family dashed."""
    solid = kind == 0
    out = ["0", "HATCH", "100", "AcDbEntity", "8", "HATCHES", "62", str(colour), "100", "AcDbHatch",
           "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
           "2", ("SOLID", "CROSS", "DASHCROSS")[kind], "70", "1" if solid else "0", "71", "0", "91", str(len(loops))]
    for index, loop in enumerate(loops):
        out += ["92", "3" if index == 0 else "2", "72", "0", "73", "1", "93", str(len(loop))]
        for x, y in loop:
            out += ["10", "%.3f" % x, "20", "%.3f" % y]
        out += ["97", "0"]
    out += ["75", "0", "76", "1"]
    if not solid:
        out += ["52", "0.0", "41", "1.0", "77", "0", "78", "2"]
        for angle in (45.0, 135.0):
            radians = math.radians(angle)
            dashes = DASHES if kind == 2 and angle == 135.0 else ()
            # The offset between lines, perpendicular to them.
            out += ["53", "%.1f" % angle, "43", "0.0", "44", "0.0",
                    "45", "%.6f" % (-SPACING * math.sin(radians)), "46", "%.6f" % (SPACING * math.cos(radians)),
                    "79", str(len(dashes))]
            for dash in dashes:
                out += ["49", "%.1f" % dash]
    out += ["98", "0"]
    return out


def outline_pairs(loop, colour):
    out = ["0", "LWPOLYLINE", "100", "AcDbEntity", "8", "HATCHES", "62", str(colour), "100", "AcDbPolyline",
           "90", str(len(loop)), "70", "1"]
    for x, y in loop:
        out += ["10", "%.3f" % x, "20", "%.3f" % y]
    return out


def write(path, body):
    head = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC",
            "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1",
            "0", "LAYER", "2", "HATCHES", "70", "0", "62", "7", "6", "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC",
            "0", "SECTION", "2", "ENTITIES"]
    tail = ["0", "ENDSEC", "0", "EOF"]
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(head + body + tail) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("hatches")
    parser.add_argument("outlines")
    parser.add_argument("--hatches", dest="count", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    columns = max(1, int(math.sqrt(args.count * 4 / 3)))
    filled, outlined = [], []
    for i in range(args.count):
        x, y = (i % columns) * CELL, (i // columns) * CELL
        loops = [square(x, y, SIDE)]
        if rng.random() < 0.3:
            loops.append(square(x + SIDE / 4, y + SIDE / 4, SIDE / 2))
        colour = 1 + i % 7
        filled += hatch_pairs(loops, i % 3, colour)
        for loop in loops:
            outlined += outline_pairs(loop, colour)
    write(args.hatches, filled)
    write(args.outlines, outlined)


if __name__ == "__main__":
    main()
