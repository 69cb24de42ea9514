"""Compares dxfscope-cli with ezdxf over every DXF file of Debian's
librecad-data and openscad-testing-data, and over drawings made here with
ezdxf and saved as binary DXF.

    ezdxf_real_files.py CLI [--jobs N] [--keep FOLDER] [FILE...]

Two oracles, both run on every file:

What is drawn. ezdxf's drawing add-on (its Frontend) draws model space into a
backend of our own that keeps only the box of everything drawn: line ends,
path and fill vertices, points, and the outline of each text line as ezdxf's
own text layout places it. Against it:
  - our picture (`render`, PNG) is not blank where ezdxf draws something;
  - our drawn extents (`info --json`) and ezdxf's box differ, edge by edge,
    by less than 2 % of the picture (the box's larger side);
  - the ink of our picture fills the extents as the fit places them (within
    2 % of the picture and the width of a line), so nothing is shrunk or cut.

What is read. ezdxf's `recover` module reads the file (its plain reader a
binary one, which recover cannot read); per DXF type, our
extended reading files at least as many entities in model space as ezdxf
finds there. The two sides count different things, so both are mapped onto
the entity classes our listing shows (`info --json`, the lists of each
layer):
  LINE -> Line_, CIRCLE -> Circle_, ARC -> Arc_, POINT -> Point_,
  INSERT -> Insert_, HATCH -> Hatch_, XLINE and RAY -> Xline_,
  TEXT and MTEXT -> Text_ (an MTEXT is one text per line, at least one
      when it has any text to show),
  LWPOLYLINE, POLYLINE, ELLIPSE, SPLINE, SOLID, TRACE, 3DFACE
      -> Polyline_ and Face3D_ together (meshes, bands of wide polylines
      and solids are faces, the rest polylines; a long polyline may be
      several pieces).
Blocks are drawn as copies of their entities on our side, so our counts may
be higher, never lower. Entities ezdxf keeps that are not drawn (invisible,
60 = 1) are left out of its counts, as our reading leaves them out; DIMENSION
and ACAD_TABLE are drawn through their blocks and only count towards "not
empty": a file in which ezdxf finds any entity must give us some.

Each difference is a fault of ours unless the file stands in ALLOWED below
with the reason it is understood to be ezdxf's. Prints a line per fault and a
summary; exits 1 on a fault, 77 (skipped) when ezdxf, matplotlib, Pillow or
both packages are missing.
"""

import collections
import contextlib
import io
import json
import logging
import math
import multiprocessing
import os
import subprocess
import sys
import tempfile

SKIP = 77

# ezdxf tells each value recover repaired, matplotlib each font it lacks.
logging.getLogger("ezdxf").setLevel(logging.ERROR)
logging.getLogger("matplotlib").setLevel(logging.ERROR)

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.backend import Backend
    from ezdxf.addons.drawing.mpl_text_renderer import MplTextRenderer
    from ezdxf.math import Matrix44
    from PIL import Image, ImageChops
except ImportError as missing:  # pragma: no cover - depends on the machine
    print(f"SKIPPED: {missing.name} is missing for /usr/bin/python3 (python3-ezdxf, python3-matplotlib, python3-pil)")
    sys.exit(SKIP)

PACKAGES = ["librecad-data", "openscad-testing-data"]
PICTURE = (400, 300)
MARGIN = 20
TOLERANCE = 0.02

# Files whose difference is understood, by the end of their path, with why.
ALLOWED = {
    "openscad/testdata/dxf/nothing-decimal-comma-separated.dxf":
        "its numbers have decimal commas and the file says it should show nothing; ezdxf's recover "
        "cuts \"2,5\" to 2 and draws lines, we leave the values unread (told once) and draw none",
    "librecad/patterns/daemon.dxf":
        "two lines 0.014 long mark the pattern tile's corners; the extents agree with ezdxf's, but at "
        "any picture size they are shorter than a pixel, which a line leaves unpainted",
    "librecad/library/elektro/electronics/trig.dxf":
        "an MTEXT \"R\" at the lower edge: our text box reaches down to the font's descender line, "
        "ezdxf's box is the capital's ink (1.4 of 42.6 units lower)",
    "openscad/testdata/scad/misc/dim-all.dxf":
        "its DIMENSIONs have no block (no group 2): ezdxf draws them from their definition points and "
        "dimension style, we draw a dimension only through its block and pass the others over",
}

TYPE_GROUPS = {
    "LINE": "Line_",
    "CIRCLE": "Circle_",
    "ARC": "Arc_",
    "POINT": "Point_",
    "INSERT": "Insert_",
    "HATCH": "Hatch_",
    "XLINE": "Xline_",
    "RAY": "Xline_",
    "TEXT": "Text_",
    "MTEXT": "Text_",
    "LWPOLYLINE": "Polyline_+Face3D_",
    "POLYLINE": "Polyline_+Face3D_",
    "ELLIPSE": "Polyline_+Face3D_",
    "SPLINE": "Polyline_+Face3D_",
    "SOLID": "Polyline_+Face3D_",
    "TRACE": "Polyline_+Face3D_",
    "3DFACE": "Polyline_+Face3D_",
}


class Box:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y):
        if math.isfinite(x) and math.isfinite(y):
            self.x0, self.x1 = min(self.x0, x), max(self.x1, x)
            self.y0, self.y1 = min(self.y0, y), max(self.y1, y)

    def empty(self):
        return self.x0 > self.x1

    def as_list(self):
        return None if self.empty() else [self.x0, self.y0, self.x1, self.y1]


class BoxBackend(Backend):
    """Keeps the box of what the frontend draws, and draws nothing."""

    def __init__(self):
        super().__init__()
        self.box = Box()
        self.text = MplTextRenderer()

    def add(self, points):
        for p in points:
            self.box.add(p.x, p.y)

    def set_background(self, color):
        pass

    def draw_point(self, pos, properties):
        self.add([pos])

    def draw_line(self, start, end, properties):
        self.add([start, end])

    def draw_filled_polygon(self, points, properties):
        self.add(points)

    def draw_path(self, path, properties):
        self.add(path.flattening(0.01 * max(1e-9, path_size(path))))

    def draw_filled_paths(self, paths, holes, properties):
        for path in paths:
            self.draw_path(path, properties)

    def draw_text(self, text, transform, properties, cap_height):
        if not text.strip():
            return
        font = self.text.get_font_properties(properties.font)
        try:
            outline = self.text.get_text_path(text, font)
        except (RuntimeError, ValueError):
            return
        vertices = outline.vertices
        if len(vertices) == 0:
            return
        xs, ys = vertices[:, 0], vertices[:, 1]
        scaled = Matrix44.scale(self.text.get_scale(cap_height, font)) @ transform
        corners = [(xs.min(), ys.min()), (xs.max(), ys.min()), (xs.max(), ys.max()), (xs.min(), ys.max())]
        self.add(scaled.transform_vertices([(x, y, 0) for x, y in corners]))

    def get_font_measurements(self, cap_height, font=None):
        return self.text.get_font_measurements(self.text.get_font_properties(font)).scale_from_baseline(
            desired_cap_height=cap_height
        )

    def get_text_line_width(self, text, cap_height, font=None):
        if not text.strip():
            return 0
        return self.text.get_text_line_width(text, cap_height, font)

    def clear(self):
        self.box = Box()


def path_size(path):
    points = list(path.control_vertices())
    if not points:
        return 0
    xs = [p.x for p in points]
    ys = [p.y for p in points]
    return max(max(xs) - min(xs), max(ys) - min(ys))


def is_binary(path):
    with open(path, "rb") as file:
        return file.read(18) == b"AutoCAD Binary DXF"


def ezdxf_side(path):
    """ezdxf's box of what it draws, and its model space counts by type."""
    try:
        # recover tells what it repaired on standard output. It reads no
        # binary DXF (ezdxf 0.18): those are read by ezdxf's plain reader.
        with contextlib.redirect_stdout(io.StringIO()):
            if is_binary(path):
                doc = ezdxf.readfile(path)
            else:
                doc, _ = recover.readfile(path)
    except Exception as error:  # noqa: BLE001 - a file ezdxf cannot read is no test
        return {"readable": False, "why": str(error)}
    msp = doc.modelspace()
    counts = collections.Counter()
    total = 0
    for entity in msp:
        total += 1
        if entity.dxf.hasattr("invisible") and entity.dxf.invisible == 1:
            continue
        kind = entity.dxftype()
        if kind == "MTEXT" and not entity.plain_text().strip():
            continue
        counts[kind] += 1
    backend = BoxBackend()
    try:
        Frontend(RenderContext(doc), backend).draw_layout(msp, finalize=True)
        box = backend.box.as_list()
    except Exception as error:  # noqa: BLE001 - told as a fault of the oracle
        return {"readable": True, "counts": counts, "total": total, "box": None, "draw_error": str(error)}
    return {"readable": True, "counts": counts, "total": total, "box": box}


def our_side(cli, path, picture):
    run = subprocess.run([cli, "info", "--json", path], capture_output=True, timeout=120, check=False)
    try:
        report = json.loads(run.stdout)
    except ValueError:
        return {"failed": f"info exit {run.returncode}: {run.stderr.decode(errors='replace')[:200]}"}
    counts = collections.Counter()
    for layer in report["layers"]:
        for lst in layer["lists"]:
            counts[lst["name"]] += lst["entities"]
    extents = report["extents"]
    box = extents["min"][:2] + extents["max"][:2]
    render = subprocess.run(
        [cli, "render", path, "-o", picture, "--size", f"{PICTURE[0]}x{PICTURE[1]}"],
        capture_output=True,
        timeout=120,
        check=False,
    )
    ink = None
    if render.returncode == 0 and os.path.exists(picture):
        with Image.open(picture) as image:
            rgb = image.convert("RGB")
            background = Image.new("RGB", rgb.size, rgb.getpixel((0, 0)))
            ink = ImageChops.difference(rgb, background).getbbox()
        os.remove(picture)
    return {
        "counts": counts,
        "box": box,
        "ink": ink,
        "render_exit": render.returncode,
        "passed_over": report.get("passed_over", {}),
        "errors": report.get("errors", []),
    }


def fitted_pixels(box):
    """Where the fit puts the extents in the picture: pixel box (x0, y0, x1, y1)."""
    width, height = box[2] - box[0], box[3] - box[1]
    room_x, room_y = PICTURE[0] - 2 * MARGIN, PICTURE[1] - 2 * MARGIN
    if width <= 0 and height <= 0:
        return None
    scale = min(room_x / width if width > 0 else math.inf, room_y / height if height > 0 else math.inf)
    cx, cy = PICTURE[0] / 2, PICTURE[1] / 2
    return (cx - width * scale / 2, cy - height * scale / 2, cx + width * scale / 2, cy + height * scale / 2)


def box_faults(theirs, ours):
    side = max(theirs[2] - theirs[0], theirs[3] - theirs[1])
    room = TOLERANCE * side
    edges = ("left", "bottom", "right", "top")
    off = [(edges[i], ours[i] - theirs[i]) for i in range(4) if abs(ours[i] - theirs[i]) > room]
    if not off:
        return []
    worst = max(abs(d) for _, d in off) / side if side > 0 else math.inf
    return [
        f"box differs by {worst:.1%} of the picture ("
        + ", ".join(f"{name} {d:+.4g}" for name, d in off)
        + f"); ezdxf {fmt_box(theirs)}, ours {fmt_box(ours)}"
    ]


def ink_faults(ours_box, ink):
    fitted = fitted_pixels(ours_box)
    if fitted is None or ink is None:
        return []
    # PIL's box ends past the last inked pixel.
    room = TOLERANCE * max(PICTURE) + 3
    drawn = (ink[0], ink[1], ink[2] - 1, ink[3] - 1)
    off = [abs(drawn[i] - fitted[i]) for i in range(4)]
    if max(off) <= room:
        return []
    return [f"picture's ink {drawn} is not the fitted extents {tuple(round(v) for v in fitted)}"]


def fmt_box(box):
    return "[" + ", ".join(f"{v:.6g}" for v in box) + "]"


def count_faults(theirs, ours):
    wanted = collections.Counter()
    for kind, n in theirs.items():
        group = TYPE_GROUPS.get(kind)
        if group:
            wanted[group] += n
    faults = []
    for group, n in sorted(wanted.items()):
        have = sum(ours.get(name, 0) for name in group.split("+"))
        if have < n:
            faults.append(f"{group}: ezdxf {n}, ours {have}")
    return faults


def compare(job):
    cli, path, work = job
    theirs = ezdxf_side(path)
    if not theirs["readable"]:
        return path, None, [], []
    picture = os.path.join(work, f"{os.getpid()}.png")
    ours = our_side(cli, path, picture)
    if "failed" in ours:
        return path, theirs, [ours["failed"]], []
    drawn, read = [], []
    if "draw_error" in theirs:
        drawn.append(f"ezdxf's frontend failed: {theirs['draw_error']}")
    elif theirs["box"] is not None:
        if ours["ink"] is None:
            drawn.append(f"blank picture (render exit {ours['render_exit']}) where ezdxf draws {fmt_box(theirs['box'])}")
        else:
            drawn += box_faults(theirs["box"], ours["box"])
            drawn += ink_faults(ours["box"], ours["ink"])
    read += count_faults(theirs["counts"], ours["counts"])
    if theirs["total"] > 0 and sum(ours["counts"].values()) == 0:
        read.append(f"empty for us; ezdxf finds {theirs['total']} entities")
    if read and ours["passed_over"]:
        read.append("passed over: " + ", ".join(f"{k} {v}" for k, v in ours["passed_over"].items()))
    if read and ours["errors"]:
        read.append("errors: " + "; ".join(ours["errors"])[:300])
    return path, theirs, drawn, read


def allowed_file(path, end):
    # A binary twin made here stands for its source.
    return path.endswith(end) or os.path.basename(path) == "bin_" + os.path.basename(end)


def packaged_files():
    try:
        run = subprocess.run(["dpkg", "-L"] + PACKAGES, capture_output=True, text=True, check=False)
    except FileNotFoundError:
        return []
    if run.returncode != 0:
        return []
    return sorted(line for line in run.stdout.splitlines() if line.lower().endswith(".dxf") and os.path.isfile(line))


def made_drawings(folder):
    """Drawings of the types we read, made by ezdxf and saved as binary DXF
    (R12 and R2018), and binary twins of the openscad drawings. No XLINE:
    ours runs across the whole picture, ezdxf's is a stub."""
    paths = []
    for version in ("R12", "R2018"):
        doc = ezdxf.new(version, setup=True)
        msp = doc.modelspace()
        block = doc.blocks.new("B")
        block.add_circle((0, 0), 1)
        block.add_line((0, 0), (2, 1))
        block.add_attdef("TAG", (0, -1.5), dxfattribs={"height": 0.5})
        msp.add_line((0, 0), (10, 5), dxfattribs={"color": 1})
        msp.add_circle((5, 5), 2)
        msp.add_arc((-3, 2), 2, 30, 250)
        msp.add_point((12, -1))
        msp.add_text("Binary", dxfattribs={"height": 1}).set_placement((0, 8))
        msp.add_polyline2d([(0, -5), (4, -6), (8, -4)], dxfattribs={"closed": True})
        msp.add_polyline3d([(0, -8, 0), (3, -9, 1), (6, -8, 2)])
        msp.add_solid([(14, 0), (16, 0), (14, 2), (16, 2)])
        msp.add_trace([(18, 0), (20, 0), (18, 2), (20, 2)])
        msp.add_3dface([(22, 0), (24, 0), (24, 2), (22, 2)])
        insert = msp.add_blockref("B", (30, 0), dxfattribs={"xscale": 2, "yscale": 2})
        insert.add_auto_attribs({"TAG": "value"})
        if version != "R12":
            msp.add_lwpolyline([(0, 12), (5, 14, 0, 0, 1), (10, 12)], format="xyseb")
            msp.add_ellipse((40, 0), major_axis=(4, 0), ratio=0.5)
            msp.add_spline([(40, 8), (42, 12), (45, 9), (48, 13)])
            msp.add_mtext("Two\\Plines", dxfattribs={"char_height": 1, "insert": (40, 20)})
            hatch = msp.add_hatch(color=3)
            hatch.paths.add_polyline_path([(50, 0), (55, 0), (55, 5), (50, 5)], is_closed=True)
        dim = msp.add_linear_dim(base=(0, -12), p1=(0, -10), p2=(10, -10))
        dim.render()
        path = os.path.join(folder, f"made_{version}.dxf")
        doc.saveas(path, fmt="bin")
        paths.append(path)
    for source in packaged_files():
        if "/openscad/" not in source:
            continue
        try:
            doc, _ = recover.readfile(source)
            path = os.path.join(folder, "bin_" + os.path.basename(source))
            doc.saveas(path, fmt="bin")
            paths.append(path)
        except Exception:  # noqa: BLE001 - ezdxf cannot write it: no twin
            continue
    return paths


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    cli = os.path.abspath(args.pop(0))
    jobs = 2
    keep = None
    if "--jobs" in args:
        at = args.index("--jobs")
        jobs = int(args[at + 1])
        del args[at : at + 2]
    if "--keep" in args:
        at = args.index("--keep")
        keep = args[at + 1]
        del args[at : at + 2]
    with tempfile.TemporaryDirectory() as work:
        files = args
        if not files:
            files = packaged_files()
            if not files:
                print("SKIPPED: librecad-data and openscad-testing-data are not installed")
                return SKIP
            made = keep or os.path.join(work, "made")
            os.makedirs(made, exist_ok=True)
            files = files + made_drawings(made)
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(compare, [(cli, f, work) for f in files], chunksize=4)
    readable = drawn_files = 0
    unreadable = [path for path, theirs, _, _ in results if theirs is None]
    faults = allowed = 0
    for path, theirs, drawn, read in results:
        if theirs is None:
            continue
        readable += 1
        if theirs.get("box") is not None:
            drawn_files += 1
        if not drawn and not read:
            continue
        reason = next((why for end, why in ALLOWED.items() if allowed_file(path, end)), None)
        tag = "ALLOWED" if reason else "FAULT"
        if reason:
            allowed += 1
        else:
            faults += 1
        for line in drawn + read:
            print(f"{tag} {path}: {line}")
        if reason:
            print(f"    understood: {reason}")
    for path in unreadable:
        print(f"not read by ezdxf: {path}")
    print(
        f"{len(results)} files, {readable} read by ezdxf, {drawn_files} drawn by ezdxf; "
        f"{faults} with faults, {allowed} allowed"
    )
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
