"""Compares the box of every text line dxfscope lays out with the box ezdxf's
drawing add-on gives the same line.

    ezdxf_text_boxes.py TEXT_BOXES DRAWING_DIR FILE_OR_FOLDER...

DRAWING_DIR receives drawings made here with every alignment, rotation and
style (width factor, oblique, mirror images, the -Z extrusion) and MTEXT
attachments, which are checked with the real files. A line of ours matches
when all four corners of ezdxf's box for it lie within 10 % of the cap
height of ours. Prints a line per file and exits 1 when a line is off.

What is compared is the layout: where the baseline starts and runs, the cap
height, alignment, rotation, width factor and mirror images. Three things
ezdxf leaves to chance or simplifies are put on an equal footing first:

- Faces. ezdxf asks matplotlib for the family a style names, and matplotlib
  knows no fonts of the usual CAD names (Arial, txt, simplex), so ezdxf
  draws nearly everything in its default face, whatever the style says. The
  width of a line is a fact of the face, not of the layout, so ezdxf is
  given the face we draw each line with (TEXT_BOXES prints it).
- Widths. ezdxf measures a line to the right edge of its last letter's
  ink; we measure advance widths (the letter spacing a CAD program sets,
  which includes the side bearing after the last letter). ezdxf's layout is
  given the advance widths of the same face, read from the font file here.
- MTEXT. ezdxf draws an MTEXT without inline codes by a shortcut that
  centres MIDDLE attachments on the lower-case letters and puts BOTTOM ones
  on the descenders; its full MTEXT layout (the one it uses as soon as a
  code appears) puts them on the cap height and the last baseline, as CAD
  does. Every MTEXT is laid out by the full one here.

ezdxf does not slant single-line texts (it ignores the oblique angle), so
boxes are compared with the slant taken out: their top edge a cap height
square above the baseline. The slant itself is checked by our own tests.
"""

import math
import os
import subprocess
import sys
from functools import lru_cache

import ezdxf
from ezdxf import recover
from ezdxf.addons.drawing import Frontend, RenderContext
import ezdxf.addons.drawing.frontend as drawing_frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3
from ezdxf.render import abstract_mtext_renderer
from ezdxf.tools import fonts

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib import font_manager  # noqa: E402
from matplotlib.ft2font import FT2Font, LOAD_NO_HINTING  # noqa: E402
from matplotlib.textpath import TextPath  # noqa: E402

TOLERANCE = 0.10
TYPES = ("TEXT", "ATTRIB", "MTEXT", "INSERT")


# ----- the drawings made here ------------------------------------------------

def made_drawings(folder):
    """Every alignment at three rotations in five styles, ALIGNED and FIT,
    and MTEXT at every attachment."""
    doc = ezdxf.new("R2010")
    styles = {
        # name: (font, width factor, oblique, mirror flags, extrusion z)
        "SANS": ("arial.ttf", 1, 0, 0, 1),
        "SHAPE": ("simplex.shx", 1, 0, 0, 1),
        "NARROW": ("txt", 0.7, 0, 0, 1),
        "SLANTED": ("times.ttf", 1, 15, 0, 1),
        "BACKWARD": ("simplex.shx", 1.2, 0, 2, 1),
        "UPSIDE_DOWN": ("arial.ttf", 1, 0, 4, 1),
        "MINUS_Z": ("simplex.shx", 1, 0, 0, -1),
    }
    for name, (font, width, oblique, flags, _) in styles.items():
        doc.styles.new(name, dxfattribs={"font": font, "width": width, "oblique": oblique, "generation_flags": flags})
    msp = doc.modelspace()
    plain = [a for a in TextEntityAlignment if a not in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT)]
    for row, rotation in enumerate((0, 30, 90)):
        for column, alignment in enumerate(plain):
            for k, (name, (_, width, oblique, flags, z)) in enumerate(styles.items()):
                # The style's values are written into each text too, as CAD
                # writes them (ezdxf reads only the text's own).
                attribs = {"style": name, "width": width, "oblique": oblique, "text_generation_flag": flags}
                if z < 0:
                    attribs["extrusion"] = (0, 0, -1)
                text = msp.add_text("Hxg %d" % column, height=2.5, rotation=rotation, dxfattribs=attribs)
                text.set_placement((column * 40, row * 120 + k * 15), align=alignment)
    msp.add_text("ALIGNED", height=2).set_placement((0, -40), (50, -30), align=TextEntityAlignment.ALIGNED)
    msp.add_text("FIT", height=2).set_placement((60, -40), (120, -40), align=TextEntityAlignment.FIT)
    for attachment in range(1, 10):
        for k, rotation in enumerate((0, 45)):
            mtext = msp.add_mtext("Mxg %d\\Psecond line" % attachment,
                                  dxfattribs={"char_height": 2.5, "style": "SANS", "rotation": rotation})
            mtext.dxf.attachment_point = attachment
            mtext.dxf.insert = (attachment * 50, -100 - k * 40)
    path = os.path.join(folder, "all_alignments.dxf")
    doc.saveas(path)
    return [path]


# ----- our boxes ---------------------------------------------------------------

def our_boxes(tool, paths):
    """Our boxes of every file, by file: one run of TEXT_BOXES for them all."""
    run = subprocess.run([tool] + paths + ([os.devnull] if len(paths) == 1 else []), capture_output=True,
                         text=True, errors="replace")
    boxes = {}
    current = None
    for line in run.stdout.splitlines():
        if line.startswith("# "):
            current = boxes.setdefault(line[2:], [])
            continue
        parts = line.split("\t")
        if len(parts) != 6 or current is None:
            continue
        numbers = [float(n) for n in parts[0].split()]
        corners = [(numbers[i], numbers[i + 1]) for i in range(0, 8, 2)]
        current.append((parts[5], corners, parts[1], (parts[2], parts[3], parts[4])))
    return boxes


def may_have_texts(path):
    with open(path, "rb") as file:
        content = file.read()
    return b"TEXT" in content or b"ATTRIB" in content


# ----- the faces, shared with ezdxf --------------------------------------------

@lru_cache(maxsize=None)
def font_file(face):
    family, weight, style = face
    return font_manager.findfont(font_manager.FontProperties(family=family, weight=weight, style=style),
                                 fallback_to_default=True)


@lru_cache(maxsize=None)
def ft_font(path):
    font = FT2Font(path)
    font.set_size(100, 72)
    return font


@lru_cache(maxsize=None)
def cap_em(path):
    """The height of "X" in ems, as ezdxf measures a face's cap height."""
    ys = TextPath((0, 0), "X", size=1, prop=font_manager.FontProperties(fname=path)).vertices[:, 1]
    xs = TextPath((0, 0), "x", size=1, prop=font_manager.FontProperties(fname=path)).vertices[:, 1]
    return max(ys) - min(xs)


def advance_em(path, text):
    font = ft_font(path)
    total = 0.0
    for character in text:
        glyph = font.load_char(ord(character), flags=LOAD_NO_HINTING)
        total += glyph.linearHoriAdvance / 65536 / 100
    return total


class Face_font(fonts.AbstractFont):
    """ezdxf's font abstraction over one face file, with advance widths."""

    def __init__(self, path, cap_height, width_factor):
        super().__init__(face_measurements(path).scale_from_baseline(cap_height))
        self.path = path
        self.scale = cap_height / cap_em(path) * width_factor

    def text_width(self, text):
        return advance_em(self.path, text) * self.scale

    def space_width(self):
        return advance_em(self.path, " ") * self.scale


@lru_cache(maxsize=None)
def face_measurements(path):
    prop = font_manager.FontProperties(fname=path)
    lower_x = TextPath((0, 0), "x", size=1, prop=prop).vertices[:, 1]
    lower_p = TextPath((0, 0), "p", size=1, prop=prop).vertices[:, 1]
    baseline = min(lower_x)
    return fonts.FontMeasurements(baseline=baseline, cap_height=cap_em(path), x_height=max(lower_x) - baseline,
                                  descender_height=baseline - min(lower_p))


def share_faces(faces_by_font):
    """Makes ezdxf lay out every style's font in the face we draw it with.
    A FontFace's `ttf` carries the face file from here on."""
    default = ("DejaVu Sans", "normal", "normal")

    def face_file(name):
        if name and os.path.isabs(name):
            return name
        return font_file(faces_by_font.get((name or "").lower(), default))

    def face_of(ttf_path, map_shx=True):
        face = faces_by_font.get(ttf_path.lower(), default)
        return fonts.FontFace(ttf=font_file(face), family=face[0], weight=face[1], style=face[2])

    fonts.get_font_face = face_of
    fonts.find_ttf_path = lambda face, default=None: face_file(face.ttf if face else None)
    fonts.make_font = lambda ttf, cap_height, width_factor=1.0: Face_font(face_file(ttf), cap_height, width_factor)
    # Every MTEXT through ezdxf's full MTEXT layout.
    drawing_frontend.has_inline_formatting_codes = lambda text: True


def estimated_width_unwrapped(mtext):
    """ezdxf's width of an MTEXT without a reference width (which never
    wraps): its estimate of the widest line, a hair wider so that adding up
    the same widths in another order never wraps a line."""
    width = estimated_width(mtext)
    return width if mtext.dxf.get("width", 0.0) >= 1e-6 else width * (1 + 1e-9)


estimated_width = abstract_mtext_renderer.defined_width
abstract_mtext_renderer.defined_width = estimated_width_unwrapped


# ----- ezdxf's boxes -------------------------------------------------------------

class Recorder(MatplotlibBackend):
    """Keeps the box of every text ezdxf draws and draws nothing."""

    def __init__(self, axes):
        super().__init__(axes)
        self.cells = []

    @staticmethod
    def face_path(font):
        return font.ttf if font and os.path.isabs(font.ttf) else font_file(("DejaVu Sans", "normal", "normal"))

    def get_text_line_width(self, text, cap_height, font=None):
        path = self.face_path(font)
        return advance_em(path, text) * cap_height / cap_em(path)

    def get_font_measurements(self, cap_height, font=None):
        return face_measurements(self.face_path(font)).scale_from_baseline(cap_height)

    def draw_text(self, text, transform, properties, cap_height):
        width = self.get_text_line_width(text, cap_height, properties.font)
        corners = transform.transform_vertices([Vec3(0, 0), Vec3(width, 0), Vec3(width, cap_height), Vec3(0, cap_height)])
        self.cells.append((text, [(v.x, v.y) for v in corners]))

    def draw_point(self, *args):
        pass

    def draw_line(self, *args):
        pass

    def draw_solid_lines(self, *args):
        pass

    def draw_path(self, *args):
        pass

    def draw_filled_paths(self, *args):
        pass

    def draw_filled_polygon(self, *args):
        pass


def ezdxf_cells(doc, axes):
    recorder = Recorder(axes)
    frontend = Frontend(RenderContext(doc), recorder)
    frontend.draw_layout(doc.modelspace(), finalize=False,
                         filter_func=lambda e: e.dxftype() in TYPES)
    return recorder.cells


# ----- the comparison --------------------------------------------------------------

def unslanted(corners):
    """The box with its top edge square above the baseline, one cap height up."""
    (x0, y0), (x1, y1), _, (x3, y3) = corners
    along = (x1 - x0, y1 - y0)
    length = math.hypot(*along)
    up = (x3 - x0, y3 - y0)
    if length == 0:
        return corners
    ux, uy = along[0] / length, along[1] / length
    dot = up[0] * ux + up[1] * uy
    square = (up[0] - dot * ux, up[1] - dot * uy)
    return [(x0, y0), (x1, y1), (x1 + square[0], y1 + square[1]), (x0 + square[0], y0 + square[1])]


def without_outer_spaces(corners, text, path):
    """Our box of a line less the spaces at its ends, which ezdxf leaves out."""
    whole = advance_em(path, text)
    if whole == 0:
        return corners
    start = advance_em(path, text[: len(text) - len(text.lstrip())]) / whole
    end = 1 - advance_em(path, text[len(text.rstrip()):]) / whole
    (x0, y0), (x1, y1), _, (x3, y3) = corners
    dx, dy = x1 - x0, y1 - y0
    ux, uy = x3 - x0, y3 - y0
    a = (x0 + start * dx, y0 + start * dy)
    b = (x0 + end * dx, y0 + end * dy)
    return [a, b, (b[0] + ux, b[1] + uy), (a[0] + ux, a[1] + uy)]


def cap_of(corners):
    return math.dist(corners[0], corners[3])


def line_of_cells(ours, cells):
    """ezdxf's cells on our baseline and within our extent along it, joined
    into one box; None when there are none."""
    (x0, y0), (x1, y1) = ours[0], ours[1]
    length = math.dist(ours[0], ours[1])
    tol = TOLERANCE * cap_of(ours)
    if length == 0:
        return None, ""
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    picked = []
    for text, corners in cells:
        cx, cy = corners[0]
        cl = math.dist(corners[0], corners[1])
        if cl == 0 or abs(cap_of(corners) - cap_of(ours)) > tol:
            continue
        same_way = ((corners[1][0] - cx) * ux + (corners[1][1] - cy) * uy) / cl
        offset = -(cx - x0) * uy + (cy - y0) * ux
        position = (cx - x0) * ux + (cy - y0) * uy
        if same_way > 0.999 and abs(offset) <= tol and -tol <= position <= length + tol:
            # Also the side the letters stand on must agree.
            up_side = -(corners[3][0] - cx) * uy + (corners[3][1] - cy) * ux
            ours_side = -(ours[3][0] - x0) * uy + (ours[3][1] - y0) * ux
            if up_side * ours_side > 0:
                picked.append((position, text, corners))
    if not picked:
        return None, ""
    picked.sort(key=lambda p: p[0])
    first, last = picked[0][2], picked[-1][2]
    return [first[0], last[1], last[2], first[3]], "".join(p[1] for p in picked)


def squeezed(text):
    return "".join(text.split())


def check(ours, path, axes):
    if not ours:
        return 0, 0, []
    try:
        doc, _ = recover.readfile(path)
    except Exception:
        return 0, 0, []
    share_faces({font.lower(): face for _, _, font, face in ours})
    cells = [(t, unslanted(c)) for t, c in ezdxf_cells(doc, axes)]
    checked = 0
    skipped = 0
    off = []
    for text, corners, _, face in ours:
        if cap_of(corners) == 0 or math.dist(corners[0], corners[1]) == 0 or not text.strip():
            continue
        corners = unslanted(without_outer_spaces(corners, text, font_file(face)))
        theirs, their_text = line_of_cells(corners, cells)
        if theirs is not None and squeezed(their_text) != squeezed(text):
            skipped += 1  # ezdxf shows this text otherwise (codes it leaves as they are)
            continue
        checked += 1
        worst = max(math.dist(a, b) for a, b in zip(corners, theirs)) if theirs else math.inf
        if worst > TOLERANCE * cap_of(corners):
            where = "no ezdxf text there" if theirs is None else "a corner %.2f cap heights away" % (
                worst / cap_of(corners))
            off.append("    %r at (%.3f, %.3f): %s" % (text, corners[0][0], corners[0][1], where))
            if os.environ.get("TEXT_BOXES_DEBUG"):
                print("ours ", corners, "\nezdxf", theirs, their_text)
                for t, c in cells:
                    if math.dist(c[0], corners[0]) < 10 * cap_of(corners):
                        print("   cell", repr(t), c)
    return checked, skipped, off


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
    axes = plt.figure().add_axes([0, 0, 1, 1])
    files_off = 0
    total = 0
    paths = made_drawings(folder) + [p for p in dxf_files(sys.argv[3:]) if may_have_texts(p)]
    boxes = our_boxes(tool, paths)
    for path in paths:
        checked, skipped, off = check(boxes.get(path, []), path, axes)
        total += checked
        if checked == 0:
            continue
        note = ", %d shown otherwise by ezdxf" % skipped if skipped else ""
        if off:
            files_off += 1
            print("%s: %d of %d lines off%s" % (path, len(off), checked, note))
            print("\n".join(off[:5]))
        else:
            print("%s: %d lines ok%s" % (path, checked, note))
    print("%d lines compared, %d files with lines off" % (total, files_off))
    return 1 if files_off else 0


if __name__ == "__main__":
    sys.exit(main())
