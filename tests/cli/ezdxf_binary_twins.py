"""Checks that a drawing saved by ezdxf as binary DXF and as text reads alike:
the same `info --json` (from files of the same name) and byte-identical
`convert` output. The drawings are made here in several versions; real files
given as further arguments (folders are searched for *.dxf, every STEP-th file
taken) are loaded with ezdxf and saved both ways too.

    ezdxf_binary_twins.py CLI [--step N] [FILE_OR_FOLDER...]
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

import ezdxf
from ezdxf import recover


def made_drawings():
    for version in ("R12", "R2000", "R2018"):
        doc = ezdxf.new(version)
        doc.header["$INSUNITS"] = 4
        doc.layers.add("WALLS", color=1)
        doc.layers.add("TEXT", color=3)
        msp = doc.modelspace()
        msp.add_line((0, 0), (10.1, 5.3), dxfattribs={"layer": "WALLS", "color": 5})
        msp.add_line((1e-7, -3.3333333333333335), (1e16, 0.1 + 0.2), dxfattribs={"layer": "WALLS"})
        msp.add_circle((1, 2), 3.3333333333333335)
        msp.add_arc((0, 0), 5, 10, 200)
        msp.add_point((7, 8, 9))
        msp.add_3dface([(0, 0), (1, 0), (1, 1), (0, 1)])
        msp.add_text("Hello %%c", dxfattribs={"height": 2.5, "layer": "TEXT"})
        msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], close=True)
        block = doc.blocks.new("B1")
        block.add_line((0, 0), (1, 1))
        block.add_circle((0, 0), 0.5)
        msp.add_blockref("B1", (5, 5), dxfattribs={"rotation": 30, "xscale": 2})
        if version != "R12":
            msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (1, 1), (2, 0)])
            msp.add_ellipse((0, 0), major_axis=(3, 1), ratio=0.5)
            msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
            msp.add_mtext("Line one\\PLine two", dxfattribs={"char_height": 1.5})
            msp.add_solid([(0, 0), (1, 0), (0, 1)])
        yield version, doc


def real_drawings(arguments, step):
    files = []
    for argument in arguments:
        path = Path(argument)
        if path.is_dir():
            found = sorted(p for p in path.rglob("*") if p.suffix.lower() == ".dxf")
            files += found[::step]
        else:
            files.append(path)
    for path in files:
        try:
            doc, _ = recover.readfile(str(path))
        except Exception:  # not a drawing ezdxf reads: nothing to compare
            continue
        yield str(path), doc


def run(cli, *arguments):
    return subprocess.run([cli, *arguments], capture_output=True, timeout=120)


def compare(cli, name, doc, folder):
    text_dir = Path(folder, "text")
    binary_dir = Path(folder, "binary")
    text_dir.mkdir(exist_ok=True)
    binary_dir.mkdir(exist_ok=True)
    text_file = text_dir / "drawing.dxf"
    binary_file = binary_dir / "drawing.dxf"
    try:
        doc.saveas(text_file)
        doc.saveas(binary_file, fmt="bin")
    except Exception:  # ezdxf cannot write it back: nothing to compare
        return []
    problems = []
    text_info = run(cli, "info", "--json", str(text_file))
    binary_info = run(cli, "info", "--json", str(binary_file))
    if text_info.stdout != binary_info.stdout or text_info.returncode != binary_info.returncode:
        problems.append(f"{name}: info differs\n{binary_info.stderr.decode(errors='replace')}")
    text_out = Path(folder, "text.out.dxf")
    binary_out = Path(folder, "binary.out.dxf")
    run(cli, "convert", str(text_file), "-o", str(text_out))
    run(cli, "convert", str(binary_file), "-o", str(binary_out))
    if not text_out.exists() or text_out.read_bytes() != binary_out.read_bytes():
        problems.append(f"{name}: convert output differs")
    for out in (text_out, binary_out):
        if out.exists():
            out.unlink()
    return problems


def main():
    cli, *arguments = sys.argv[1:]
    step = 1
    if arguments[:1] == ["--step"]:
        step = int(arguments[1])
        arguments = arguments[2:]
    problems = []
    compared = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, doc in [*made_drawings(), *real_drawings(arguments, step)]:
            problems += compare(cli, name, doc, folder)
            compared += 1
    print(f"{compared} drawings compared")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
