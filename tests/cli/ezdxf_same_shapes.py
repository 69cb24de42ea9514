"""Checks, for every DXF file under the given folders that holds LWPOLYLINE,
ELLIPSE, SPLINE or MTEXT entities, that dxfscope-cli's conversion draws the
same shapes ezdxf finds.

    ezdxf_same_shapes.py CLI FOLDER...

Each curve ezdxf finds (flattened with its own path tools) must have a
polyline of ours on its layer that follows it within a thousandth of its size,
both ways, with a little room for ezdxf's own approximation (its paths draw
ellipses and arcs as Bezier curves); each line of a multi-line text must be a
text of ours on its layer. Prints a line per file and exits 1 when a shape is
missing.
"""

import collections
import math
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import path, recover

CURVES = ("LWPOLYLINE", "ELLIPSE", "SPLINE")
# ezdxf's Bezier approximation of arcs and ellipses, and its flattening.
ORACLE_ROOM = 3e-4


def flattened(entity, distance):
    return [(v.x, v.y) for v in path.make_path(entity).flattening(distance)]


def box_diagonal(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return math.hypot(max(xs) - min(xs), max(ys) - min(ys))


def distance_to_chain(p, chain):
    if len(chain) == 1:
        return math.hypot(p[0] - chain[0][0], p[1] - chain[0][1])
    best = math.inf
    for a, b in zip(chain, chain[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length2 = dx * dx + dy * dy
        t = 0 if length2 == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
        best = min(best, math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy))
    return best


def one_way(points, chain, tolerance):
    return all(distance_to_chain(p, chain) <= tolerance for p in points)


def curve_size(entity, points):
    if entity.dxftype() == "ELLIPSE":
        return entity.dxf.major_axis.magnitude
    return box_diagonal(points)


def may_hold_later_types(source):
    with open(source, "rb") as f:
        data = f.read()
    return any(name.encode() in data for name in CURVES + ("MTEXT",))


def check_file(cli, source):
    if not may_hold_later_types(source):
        return None
    try:
        doc, _ = recover.readfile(source)
    except Exception:  # noqa: BLE001 - a file ezdxf cannot read has no oracle
        return None
    wanted = [e for e in doc.modelspace() if e.dxftype() in CURVES + ("MTEXT",)]
    if not wanted:
        return None
    with tempfile.TemporaryDirectory() as folder:
        converted = os.path.join(folder, "converted.dxf")
        run = subprocess.run([cli, "convert", source, "-o", converted], capture_output=True, check=False)
        if run.returncode != 0:
            return [f"convert failed: {run.stderr.decode(errors='replace')}"]
        ours_doc = ezdxf.readfile(converted)
    # Ours, by layer: polylines flattened finely (their bulges are arcs) and texts.
    chains = collections.defaultdict(list)
    texts = collections.defaultdict(collections.Counter)
    for e in ours_doc.modelspace():
        if e.dxftype() == "POLYLINE":
            points = flattened(e, 1e-6)
            if points:
                chains[e.dxf.layer].append(points)
        elif e.dxftype() == "TEXT":
            # A paragraph wrapped at the MTEXT's width is several lines of
            # ours: its words are what must all be there.
            texts[e.dxf.layer].update(e.dxf.text.split())
    problems = []
    for e in wanted:
        layer = e.dxf.layer
        if e.dxftype() == "MTEXT":
            for line in e.plain_text(split=True, fast=False):
                line = line.replace("\u00a0", " ")
                words = collections.Counter(line.split())
                if any(texts[layer][word] < count for word, count in words.items()):
                    problems.append(f"MTEXT line {line!r} on {layer} not found")
            continue
        coarse = flattened(e, 1e-3)
        if len(coarse) < 2:
            continue
        size = curve_size(e, coarse)
        if size == 0:
            continue
        tolerance = size / 1000 + size * ORACLE_ROOM
        points = flattened(e, size * 1e-4)
        near = [c for c in chains[layer] if one_way(points, c, tolerance) and one_way(c, points, tolerance)]
        if not near:
            problems.append(f"{e.dxftype()} {e.dxf.handle} on {layer} not drawn within {tolerance:.3g}")
    return problems


def main():
    cli, *folders = sys.argv[1:]
    failed = 0
    checked = 0
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if not name.lower().endswith(".dxf"):
                    continue
                source = os.path.join(root, name)
                problems = check_file(cli, source)
                if problems is None:
                    continue
                checked += 1
                print(f"{source}: {'ok' if not problems else str(len(problems)) + ' missing'}")
                for problem in problems[:5]:
                    print("   ", problem)
                failed += bool(problems)
    print(f"{checked} files checked, {failed} with missing shapes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
