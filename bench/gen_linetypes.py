#!/usr/bin/env python3
"""Writes a deterministic ASCII DXF (R12) drawing of N lines drawn in linetypes,
or with --plain the same lines without any.

    bench/gen_linetypes.py OUT.dxf [--lines N] [--plain] [--seed S]

The lines lie on four layers: one solid, three in DASHED, CENTER and DOT.
Half of them follow their layer; the other half name a linetype of their own
(group 6), a third of those with a linetype scale (48) too. The patterns are
long enough that most lines show their dashes at the fitted view, the costly
case. The same arguments always give the same bytes.
"""

import argparse
import random

WIDTH = 100000.0
HEIGHT = 75000.0
CHUNK_LINES = 20000

# name, elements (49): dash > 0, gap < 0, dot 0
LINETYPES = (
    ("DASHED", (600.0, -300.0)),
    ("CENTER", (1500.0, -300.0, 300.0, -300.0)),
    ("DOT", (0.0, -250.0)),
)
LAYERS = (("SOLID", "CONTINUOUS"), ("DASHES", "DASHED"), ("CENTRES", "CENTER"), ("DOTS", "DOT"))


def header(plain):
    out = ["0", "SECTION", "2", "HEADER",
           "9", "$ACADVER", "1", "AC1009",
           "9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0",
           "9", "$EXTMAX", "10", "%.1f" % WIDTH, "20", "%.1f" % HEIGHT, "30", "0.0",
           "9", "$LTSCALE", "40", "1.0",
           "0", "ENDSEC",
           "0", "SECTION", "2", "TABLES",
           "0", "TABLE", "2", "LTYPE", "70", "4",
           "0", "LTYPE", "2", "CONTINUOUS", "70", "0", "3", "Solid line", "72", "65", "73", "0", "40", "0.0"]
    if not plain:
        for name, elements in LINETYPES:
            out += ["0", "LTYPE", "2", name, "70", "0", "3", name, "72", "65", "73", str(len(elements)),
                    "40", "%.1f" % sum(abs(e) for e in elements)]
            for element in elements:
                out += ["49", "%.1f" % element]
    out += ["0", "ENDTAB", "0", "TABLE", "2", "LAYER", "70", str(len(LAYERS))]
    for index, (name, linetype) in enumerate(LAYERS):
        out += ["0", "LAYER", "2", name, "70", "0", "62", str(index + 1),
                "6", "CONTINUOUS" if plain else linetype]
    out += ["0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    return out


def line(rng, index, plain):
    layer = LAYERS[index % len(LAYERS)][0]
    x = rng.uniform(0, WIDTH - 4000)
    y = rng.uniform(0, HEIGHT - 4000)
    length = rng.uniform(500, 4000)
    if rng.random() < 0.5:
        x2, y2 = x + length, y
    else:
        x2, y2 = x + length * 0.6, y + length * 0.8
    out = ["0", "LINE", "8", layer]
    if not plain and index % 2 == 1:
        out += ["6", LINETYPES[(index // 2) % len(LINETYPES)][0]]
        if index % 6 == 1:
            out += ["48", "0.5"]
    out += ["10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0", "11", "%.3f" % x2, "21", "%.3f" % y2, "31", "0.0"]
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--lines", type=int, default=500000)
    parser.add_argument("--plain", action="store_true")
    parser.add_argument("--seed", type=int, default=25)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with open(args.output, "w", newline="\r\n") as out:
        out.write("\n".join(header(args.plain)) + "\n")
        chunk = []
        for index in range(args.lines):
            chunk += line(rng, index, args.plain)
            if len(chunk) >= CHUNK_LINES * 20:
                out.write("\n".join(chunk) + "\n")
                chunk = []
        chunk += ["0", "ENDSEC", "0", "EOF"]
        out.write("\n".join(chunk) + "\n")


if __name__ == "__main__":
    main()
