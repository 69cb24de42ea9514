#!/usr/bin/env python3
"""Writes a deterministic ASCII DXF (R12) drawing of N mixed entities.

    bench/gen_large.py OUT.dxf [--entities N] [--layers L] [--seed S]

The mix: lines, circles, arcs, polylines of 4 to 40 vertices (some closed),
points, texts, 3D faces, and inserts carrying 1 to 3 attributes, spread over
L layers (20 by default; 10,000 for the layer-lookup case). The header holds
the drawing's extents and the tables a LAYER table and the active viewport.
The same arguments always give the same bytes.
"""

import argparse
import math
import random
import sys

WIDTH = 100000.0
HEIGHT = 75000.0
BLOCK_NAMES = ("PART1", "PART2", "PART3")  # block i+1 carries i+1 attributes
CHUNK_ENTITIES = 20000

# kind, weight: about 50 lines of file per entity on average
MIX = (
    ("line", 27),
    ("circle", 10),
    ("arc", 10),
    ("polyline", 13),
    ("point", 10),
    ("text", 15),
    ("face", 10),
    ("insert", 5),
)


def layer_names(count):
    return ["L%04d" % i for i in range(count)]


def header(layers):
    out = ["0", "SECTION", "2", "HEADER",
           "9", "$ACADVER", "1", "AC1009",
           "9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0",
           "9", "$EXTMAX", "10", "%.1f" % WIDTH, "20", "%.1f" % HEIGHT, "30", "0.0",
           "0", "ENDSEC",
           "0", "SECTION", "2", "TABLES",
           "0", "TABLE", "2", "VPORT", "70", "1",
           "0", "VPORT", "2", "*ACTIVE", "70", "0",
           "10", "0.0", "20", "0.0", "11", "1.0", "21", "1.0",
           "12", "%.1f" % (WIDTH / 2), "22", "%.1f" % (HEIGHT / 2),
           "40", "%.1f" % HEIGHT, "41", "%.4f" % (WIDTH / HEIGHT),
           "0", "ENDTAB",
           "0", "TABLE", "2", "LTYPE", "70", "1",
           "0", "LTYPE", "2", "CONTINUOUS", "70", "0", "3", "Solid line", "72", "65", "73", "0", "40", "0.0",
           "0", "ENDTAB",
           "0", "TABLE", "2", "LAYER", "70", str(len(layers))]
    for index, name in enumerate(layers):
        out += ["0", "LAYER", "2", name, "70", "0", "62", str(index % 255 + 1), "6", "CONTINUOUS"]
    out += ["0", "ENDTAB", "0", "ENDSEC"]
    out += ["0", "SECTION", "2", "BLOCKS"]
    for count, name in enumerate(BLOCK_NAMES, start=1):
        out += ["0", "BLOCK", "8", "0", "2", name, "70", "2", "10", "0.0", "20", "0.0", "30", "0.0", "3", name]
        out += ["0", "CIRCLE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "40", "5.0"]
        for a in range(count):
            tag = "TAG%d" % (a + 1)
            out += ["0", "ATTDEF", "8", "0", "10", "0.0", "20", "%.1f" % (-8.0 * (a + 1)), "30", "0.0",
                    "40", "2.5", "1", "", "3", tag, "2", tag, "70", "0"]
        out += ["0", "ENDBLK", "8", "0"]
    out += ["0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    return out


def entities(rng, count, layers):
    """Yields lists of text lines, one list per chunk of entities."""
    kinds = [kind for kind, weight in MIX for _ in range(weight)]
    random_ = rng.random
    randint = rng.randint
    choice = rng.choice
    out = []
    add = out.extend
    for index in range(count):
        kind = choice(kinds)
        layer = layers[randint(0, len(layers) - 1)]
        colour = str(randint(1, 12))
        x = random_() * WIDTH
        y = random_() * HEIGHT
        if kind == "line":
            add(("0", "LINE", "8", layer, "62", colour, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                 "11", "%.3f" % (x + (random_() - 0.5) * 800.0), "21", "%.3f" % (y + (random_() - 0.5) * 800.0),
                 "31", "0.0"))
        elif kind == "circle":
            add(("0", "CIRCLE", "8", layer, "62", colour, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                 "40", "%.3f" % (1.0 + random_() * 300.0)))
        elif kind == "arc":
            add(("0", "ARC", "8", layer, "62", colour, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                 "40", "%.3f" % (1.0 + random_() * 300.0),
                 "50", "%.2f" % (random_() * 360.0), "51", "%.2f" % (random_() * 360.0)))
        elif kind == "polyline":
            vertices = randint(4, 40)
            closed = randint(0, 2) == 0
            add(("0", "POLYLINE", "8", layer, "62", colour, "66", "1", "70", "1" if closed else "0",
                 "10", "0.0", "20", "0.0", "30", "0.0"))
            radius = 50.0 + random_() * 500.0
            step = 2.0 * math.pi / vertices
            for v in range(vertices):
                r = radius * (0.6 + 0.4 * random_())
                add(("0", "VERTEX", "8", layer, "10", "%.3f" % (x + r * math.cos(v * step)),
                     "20", "%.3f" % (y + r * math.sin(v * step)), "30", "0.0"))
            add(("0", "SEQEND", "8", layer))
        elif kind == "point":
            add(("0", "POINT", "8", layer, "62", colour, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0"))
        elif kind == "text":
            add(("0", "TEXT", "8", layer, "62", colour, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                 "40", "%.2f" % (20.0 + random_() * 200.0), "1", "Text %d" % index))
        elif kind == "face":
            corners = 3 if randint(0, 3) == 0 else 4
            size = 20.0 + random_() * 400.0
            points = [(x, y), (x + size, y), (x + size, y + size), (x, y + size)]
            if corners == 3:
                points[3] = points[2]
            add(("0", "3DFACE", "8", layer, "62", colour))
            for corner, (px, py) in enumerate(points):
                add((str(10 + corner), "%.3f" % px, str(20 + corner), "%.3f" % py, str(30 + corner), "0.0"))
        else:
            attributes = randint(1, 3)
            add(("0", "INSERT", "8", layer, "62", colour, "66", "1", "2", BLOCK_NAMES[attributes - 1],
                 "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0"))
            for a in range(attributes):
                add(("0", "ATTRIB", "8", layer, "62", colour, "10", "%.3f" % x,
                     "20", "%.3f" % (y - 8.0 * (a + 1)), "30", "0.0", "40", "2.5",
                     "1", "V%d-%d" % (index, a + 1), "2", "TAG%d" % (a + 1), "70", "0"))
            add(("0", "SEQEND", "8", layer))
        if len(out) >= CHUNK_ENTITIES * 50:
            yield out
            out = []
            add = out.extend
    yield out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--entities", type=int, default=1000000)
    parser.add_argument("--layers", type=int, default=20)
    parser.add_argument("--seed", type=int, default=12)
    args = parser.parse_args()
    if args.entities < 0 or args.layers < 1:
        parser.error("need at least one layer and no negative entity count")

    rng = random.Random(args.seed)
    layers = layer_names(args.layers)
    with open(args.output, "w", encoding="ascii", newline="") as out:
        out.write("\r\n".join(header(layers)) + "\r\n")
        for chunk in entities(rng, args.entities, layers):
            if chunk:
                out.write("\r\n".join(chunk) + "\r\n")
        out.write("0\r\nENDSEC\r\n0\r\nEOF\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
