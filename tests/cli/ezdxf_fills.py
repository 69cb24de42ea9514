"""Checks, for every DXF file of the real-file packages that holds hatches,
solids or traces, that dxfscope-cli's picture covers the solid fills ezdxf's
drawing add-on makes of it.

    ezdxf_fills.py CLI [FILE...]

Without files, takes those of librecad-data and openscad-testing-data that
name HATCH, SOLID or TRACE. Each file is rendered by the CLI; ezdxf's
frontend draws the same file into a backend that keeps only its filled
polygons and paths, which are rasterised (odd-even, as one entity fills)
with the CLI's own fit of the extents. Every filled pixel of ezdxf's must
have ink of ours within one pixel; a file passes when at least MIN_COVER of
them do. Exits 77 (skipped) when ezdxf, matplotlib or the packages are
missing, 1 when a file fails, else 0.
"""

import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

SKIP = 77
WIDTH, HEIGHT, MARGIN = 400, 300, 20
MIN_COVER = 0.98
PACKAGES = ("librecad-data", "openscad-testing-data")

# Differences that are understood, by file name, with the reason.
ALLOWED = {
}


def package_files():
    files = []
    for package in PACKAGES:
        listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
        if listed.returncode != 0:
            return None
        files += [f for f in listed.stdout.split("\n") if f.lower().endswith(".dxf") and os.path.isfile(f)]
    return files


def has_fills(path):
    with open(path, "rb") as f:
        for line in f:
            if line.strip() in (b"HATCH", b"SOLID", b"TRACE"):
                return True
    return False


def cli_picture(cli, path, folder):
    out = os.path.join(folder, "ours.png")
    info = subprocess.run([cli, "info", "--json", path], capture_output=True, text=True, timeout=300)
    if info.returncode != 0:
        return None, "info failed"
    extents = json.loads(info.stdout)["extents"]
    render = subprocess.run([cli, "render", path, "-o", out, "--size", f"{WIDTH}x{HEIGHT}"],
                            capture_output=True, text=True, timeout=300)
    if render.returncode != 0 or not os.path.exists(out):
        return None, "render failed"
    return (out, extents), None


def view_mapping(extents):
    (x0, y0, _), (x1, y1, _) = extents["min"], extents["max"]
    dx, dy = x1 - x0, y1 - y0
    uw, uh = WIDTH - 2 * MARGIN, HEIGHT - 2 * MARGIN
    if dx <= 0 and dy <= 0:
        return None
    scale = min(uw / dx if dx > 0 else float("inf"), uh / dy if dy > 0 else float("inf"))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    left = cx - WIDTH / 2 / scale
    top = cy + HEIGHT / 2 / scale
    return lambda x, y: ((x - left) * scale, (top - y) * scale)


def ezdxf_fill_mask(path, to_pixel):
    import ezdxf
    from ezdxf import recover
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.backend import Backend
    from PIL import Image, ImageChops, ImageDraw

    total = Image.new("1", (WIDTH, HEIGHT), 0)

    def polygon_mask(rings):
        mask = Image.new("1", (WIDTH, HEIGHT), 0)
        for ring in rings:
            points = [to_pixel(p.x, p.y) for p in ring]
            if len(points) < 3:
                continue
            one = Image.new("1", (WIDTH, HEIGHT), 0)
            ImageDraw.Draw(one).polygon(points, fill=1)
            mask = ImageChops.logical_xor(mask, one)
        return mask

    class Fills(Backend):
        def configure(self, config):
            super().configure(config)

        def set_background(self, color):
            pass

        def draw_point(self, pos, properties):
            pass

        def draw_line(self, start, end, properties):
            pass

        def draw_solid_lines(self, lines, properties):
            pass

        def draw_path(self, path, properties):
            pass

        def draw_filled_paths(self, paths, holes, properties):
            nonlocal total
            rings = [list(p.flattening(0.01)) for p in list(paths) + list(holes)]
            total = ImageChops.logical_or(total, polygon_mask(rings))

        def draw_filled_polygon(self, points, properties):
            nonlocal total
            total = ImageChops.logical_or(total, polygon_mask([list(points)]))

        def draw_text(self, text, transform, properties, cap_height):
            pass

        def get_font_measurements(self, cap_height, font=None):
            from ezdxf.tools.fonts import FontMeasurements
            return FontMeasurements(baseline=0, cap_height=cap_height, x_height=cap_height * 0.5,
                                    descender_height=cap_height * 0.2)

        def get_text_line_width(self, text, cap_height, font=None):
            return len(text) * cap_height

        def clear(self):
            pass

        def finalize(self):
            pass

        def set_clipping_path(self, path=None, scale=1.0):
            return False

    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)
    context = RenderContext(doc)
    Frontend(context, Fills()).draw_layout(doc.modelspace(), finalize=True)
    return total


def check(cli, path):
    from PIL import Image, ImageFilter
    with tempfile.TemporaryDirectory() as folder:
        ours, error = cli_picture(cli, path, folder)
        if error:
            return path, None, error
        png, extents = ours
        to_pixel = view_mapping(extents)
        if to_pixel is None:
            # Nothing of ours to fit; right when the model has no fill either.
            import ezdxf
            from ezdxf import recover
            try:
                doc = ezdxf.readfile(path)
            except Exception:
                doc, _ = recover.readfile(path)
            fills = len(doc.modelspace().query("HATCH SOLID TRACE"))
            return path, (None if fills else 1.0), f"no extents, {fills} fills in the model"
        theirs = ezdxf_fill_mask(path, to_pixel)
        ink = Image.open(png).convert("L").point(lambda v: 255 if v < 250 else 0).convert("1")
        near_ink = ink.filter(ImageFilter.MaxFilter(3))
        wanted = sum(theirs.getdata()) // 255 if theirs.mode == "L" else sum(1 for v in theirs.getdata() if v)
        if wanted == 0:
            return path, 1.0, "ezdxf fills nothing visible"
        covered = sum(1 for a, b in zip(theirs.getdata(), near_ink.getdata()) if a and b)
        return path, covered / wanted, f"{covered}/{wanted} fill pixels"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    try:
        import ezdxf  # noqa: F401
        import matplotlib  # noqa: F401
        import PIL  # noqa: F401
    except ImportError as missing:
        print(f"SKIPPED: {missing.name} is missing (python3-ezdxf, python3-matplotlib, python3-pil)")
        return SKIP
    cli = sys.argv[1]
    files = sys.argv[2:]
    if not files:
        listed = package_files()
        if listed is None:
            print("SKIPPED: librecad-data or openscad-testing-data is not installed")
            return SKIP
        files = sorted(f for f in listed if has_fills(f))
    failed = 0
    with ProcessPoolExecutor(max_workers=2) as pool:
        for path, cover, note in pool.map(check, [cli] * len(files), files):
            name = os.path.basename(path)
            ok = cover is not None and cover >= MIN_COVER
            if not ok and name in ALLOWED:
                print(f"allowed  {path}: {note} ({ALLOWED[name]})")
                continue
            failed += not ok
            shown = "-" if cover is None else f"{cover:.3f}"
            print(f"{'ok  ' if ok else 'FAIL'}     {path}: {shown} {note}")
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
