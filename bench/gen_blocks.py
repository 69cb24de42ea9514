#!/usr/bin/env python3
"""Writes a deterministic ASCII DXF (R12) drawing built from one block.

    bench/gen_blocks.py OUT.dxf [--inserts N] [--seed S]

One block of 50 entities (lines, circles, arcs, polylines, texts) inserted N
times (20,000 by default) at random points, rotations and mirrorings, over
four layers: the load makes 50 copies per insert.
"""

import argparse
import math
import random
import sys

WIDTH = 100000.0
HEIGHT = 75000.0
LAYERS = ("0", "B1", "B2", "B3")


def block_entities(rng):
    out = []
    for i in range(50):
        layer = LAYERS[i % len(LAYERS)]
        x, y = rng.uniform(-50, 50), rng.uniform(-50, 50)
        kind = i % 10
        if kind < 5:
            out += ["0", "LINE", "8", layer, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                    "11", "%.3f" % (x + rng.uniform(-20, 20)), "21", "%.3f" % (y + rng.uniform(-20, 20)), "31", "0.0"]
        elif kind < 7:
            out += ["0", "CIRCLE", "8", layer, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                    "40", "%.3f" % rng.uniform(1, 20)]
        elif kind == 7:
            out += ["0", "ARC", "8", layer, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                    "40", "%.3f" % rng.uniform(1, 20), "50", "%.1f" % rng.uniform(0, 360),
                    "51", "%.1f" % rng.uniform(0, 360)]
        elif kind == 8:
            out += ["0", "POLYLINE", "8", layer, "66", "1", "70", "1", "10", "0.0", "20", "0.0", "30", "0.0"]
            for v in range(8):
                out += ["0", "VERTEX", "8", layer, "10", "%.3f" % (x + 10 * math.cos(v * math.pi / 4)),
                        "20", "%.3f" % (y + 10 * math.sin(v * math.pi / 4)), "30", "0.0"]
            out += ["0", "SEQEND", "8", layer]
        else:
            out += ["0", "TEXT", "8", layer, "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0",
                    "40", "2.5", "1", "Part %d" % i]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--inserts", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=15)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    out = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC",
           "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", str(len(LAYERS))]
    for index, name in enumerate(LAYERS):
        out += ["0", "LAYER", "2", name, "70", "0", "62", str(index + 1), "6", "CONTINUOUS"]
    out += ["0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS",
            "0", "BLOCK", "8", "0", "2", "PART50", "70", "0", "10", "0.0", "20", "0.0", "30", "0.0"]
    out += block_entities(rng)
    out += ["0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    for _ in range(args.inserts):
        out += ["0", "INSERT", "8", "B%d" % rng.randint(1, 3), "2", "PART50",
                "10", "%.3f" % rng.uniform(0, WIDTH), "20", "%.3f" % rng.uniform(0, HEIGHT), "30", "0.0",
                "41", "-1.0" if rng.random() < 0.25 else "1.0", "50", "%.2f" % rng.uniform(0, 360)]
    out += ["0", "ENDSEC", "0", "EOF"]
    with open(args.output, "w", encoding="ascii", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
