#!/usr/bin/env python3
"""Writes the ASCII DXF drawings of the growth cases: files whose size is one
number, so that two sizes show how time and memory grow.

    bench/gen_growth.py OUT.dxf empty-layers N   N layers, every other one empty
    bench/gen_growth.py OUT.dxf unknown-names N  N passed-over names in ENTITIES

Layered lines on the non-empty layers; the names are a few distinct ones
repeated, as real files repeat their unknown entity types.
"""

import argparse
import sys


def layer_table(names):
    out = ["0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", str(len(names))]
    for index, name in enumerate(names):
        out += ["0", "LAYER", "2", name, "70", "0", "62", str(index % 255 + 1), "6", "CONTINUOUS"]
    return out + ["0", "ENDTAB", "0", "ENDSEC"]


def empty_layers(count):
    names = ["L%06d" % i for i in range(count)]
    out = layer_table(names) + ["0", "SECTION", "2", "ENTITIES"]
    for index, name in enumerate(names):
        if index % 2 == 0:
            x = float(index % 1000)
            y = float(index // 1000)
            out += ["0", "LINE", "8", name, "10", "%.1f" % x, "20", "%.1f" % y, "30", "0.0",
                    "11", "%.1f" % (x + 0.5), "21", "%.1f" % (y + 0.5), "31", "0.0"]
    return out


def unknown_names(count):
    out = layer_table(["0"]) + ["0", "SECTION", "2", "ENTITIES",
                                "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "11", "1.0", "21", "1.0"]
    # Types no reading takes in: the later ones we read (SPLINE, MTEXT, ...)
    # would each be read as an entity without a layer instead.
    kinds = ("HATCH", "WIPEOUT", "TOLERANCE", "LEADER", "XLINE")
    for index in range(count):
        out += ["0", kinds[index % len(kinds)]]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("case", choices=("empty-layers", "unknown-names"))
    parser.add_argument("count", type=int)
    args = parser.parse_args()
    lines = empty_layers(args.count) if args.case == "empty-layers" else unknown_names(args.count)
    lines += ["0", "ENDSEC", "0", "EOF"]
    with open(args.output, "w", encoding="ascii", newline="") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
