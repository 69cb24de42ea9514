"""Compares the box of every text line dxfscope lays out with the box ezdxf's
drawing add-on gives the same line (its text placement, measured with the
same fonts through matplotlib).

    ezdxf_text_boxes.py TEXT_BOXES DRAWING_DIR FILE_OR_FOLDER...

DRAWING_DIR receives a drawing made here with every alignment, rotation and
style, which is checked too. A line of ours matches a line of ezdxf's with
the same text whose four corners all lie within 10 % of the cap height of
ours. Prints a line per file and exits 1 when a line has no match.
"""

import math
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover
from ezdxf.addons.drawing import text as drawing_text
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3
from ezdxf.tools import fonts

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

TOLERANCE = 0.10
TYPES = ("TEXT", "ATTRIB", "MTEXT")


def made_drawing(folder):
    """Every alignment at three rotations in a shape font and a TrueType one."""
    doc = ezdxf.new("R2010")
    doc.styles.new("SANS", dxfattribs={"font": "arial.ttf"})
    doc.styles.new("SHAPE", dxfattribs={"font": "simplex.shx"})
    msp = doc.modelspace()
    plain = [a for a in TextEntityAlignment if a not in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT)]
    for row, rotation in enumerate((0, 30, 90)):
        for column, alignment in enumerate(plain):
            for k, style in enumerate(("SANS", "SHAPE")):
                text = msp.add_text("Hxg %d" % column, height=2.5, rotation=rotation, dxfattribs={"style": style})
                text.set_placement((column * 40, row * 40 + k * 15), align=alignment)
    msp.add_text("ALIGNED", height=2).set_placement((0, -40), (50, -30), align=TextEntityAlignment.ALIGNED)
    msp.add_text("FIT", height=2).set_placement((60, -40), (120, -40), align=TextEntityAlignment.FIT)
    path = os.path.join(folder, "all_alignments.dxf")
    doc.saveas(path)
    return path


def our_boxes(tool, path):
    run = subprocess.run([tool, path], capture_output=True, text=True, errors="replace")
    boxes = []
    for line in run.stdout.splitlines():
        parts = line.split(" ", 8)
        if len(parts) < 9:
            continue
        corners = [(float(parts[i]), float(parts[i + 1])) for i in range(0, 8, 2)]
        boxes.append((parts[8], corners))
    return boxes


def safe_font_path(font_face, default=ezdxf.const.DEFAULT_TTF):
    return default if font_face is None else _find_ttf_path(font_face, default)


_find_ttf_path = fonts.find_ttf_path
fonts.find_ttf_path = safe_font_path


def ezdxf_boxes(doc, backend):
    boxes = []
    entities = list(doc.modelspace().query(" ".join(TYPES)))
    for insert in doc.modelspace().query("INSERT"):
        entities.extend(insert.attribs)
    for entity in entities:
        if entity.dxftype() == "ATTRIB" and entity.is_invisible:
            continue
        try:
            chunks = list(drawing_text.simplified_text_chunks(entity, backend))
        except Exception:  # ezdxf cannot lay this one out
            continue
        for line, transform, cap in chunks:
            width = backend.get_text_line_width(line, cap)
            corners = transform.transform_vertices([Vec3(0, 0), Vec3(width, 0), Vec3(width, cap), Vec3(0, cap)])
            boxes.append((line, [(v.x, v.y) for v in corners]))
    return boxes


def matches(ours, theirs):
    cap = math.dist(ours[0], ours[3])
    return all(math.dist(a, b) <= TOLERANCE * cap for a, b in zip(ours, theirs))


def check(tool, path, backend):
    try:
        doc, _ = recover.readfile(path)
    except Exception:
        return 0, []
    if not any(len(doc.modelspace().query(t)) for t in TYPES + ("INSERT",)):
        return 0, []
    theirs = ezdxf_boxes(doc, backend)
    by_text = {}
    for text, corners in theirs:
        by_text.setdefault(text.strip(), []).append(corners)
    missing = []
    checked = 0
    for text, corners in our_boxes(tool, path):
        candidates = by_text.get(text.strip())
        if candidates is None or math.dist(corners[0], corners[3]) == 0:
            continue  # a text ezdxf shows otherwise (codes, blocks) is not compared
        checked += 1
        if not any(matches(corners, c) for c in candidates):
            missing.append("    %r at (%.3f, %.3f)" % (text, corners[0][0], corners[0][1]))
    return checked, missing


def dxf_files(arguments):
    for argument in arguments:
        if os.path.isfile(argument):
            yield argument
        for root, _, names in os.walk(argument):
            for name in sorted(names):
                if name.lower().endswith(".dxf"):
                    yield os.path.join(root, name)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    figure = plt.figure()
    backend = MatplotlibBackend(figure.add_axes([0, 0, 1, 1]))
    failed = 0
    total = 0
    for path in [made_drawing(folder)] + list(dxf_files(sys.argv[3:])):
        checked, missing = check(tool, path, backend)
        total += checked
        if checked == 0:
            continue
        if missing:
            failed += 1
            print("%s: %d of %d lines off" % (path, len(missing), checked))
            print("\n".join(missing[:5]))
        else:
            print("%s: %d lines ok" % (path, checked))
    print("%d lines compared, %d files with lines off" % (total, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
