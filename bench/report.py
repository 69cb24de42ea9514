#!/usr/bin/env python3
"""Turns the figures scripts/bench collected into a small table, printed and
appended to bench/RESULTS.md with the date and the commit."""

import argparse
import datetime
import json
import os
import re


def read_time(path):
    """Wall seconds and peak resident kilobytes from /usr/bin/time -v, or None."""
    if not os.path.exists(path):
        return None
    text = open(path, encoding="utf-8", errors="replace").read()
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): ([\d:.]+)", text)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    if not wall or not rss:
        return None
    seconds = 0.0
    for part in wall.group(1).split(":"):
        seconds = seconds * 60 + float(part)
    return seconds, int(rss.group(1))


def benchmark_times(path):
    """Processor time per iteration in nanoseconds, by benchmark name: the
    median of the repetitions when there are several. The benchmarks run on one
    thread, so this is the paint cost with less of the noise of other work on
    the machine than the wall time has."""
    if not os.path.exists(path):
        return {}
    data = json.load(open(path, encoding="utf-8"))
    factor = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"]).split("/min_time")[0]
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "aggregate" or name not in times:
            times[name] = b["cpu_time"] * factor[b["time_unit"]]
    return times


def main_window_figures(path):
    """Load milliseconds and, per zoom, the window's paint and the plain paint."""
    figures = {}
    if not os.path.exists(path):
        return figures
    for line in open(path, encoding="utf-8", errors="replace"):
        load = re.match(r"load command .*: (\d+) ms", line)
        if load:
            figures["load"] = float(load.group(1))
        paint = re.match(r"paint at zoom ([\d.]+): ([\d.]+) ms, plain paint ([\d.]+) ms", line)
        if paint:
            figures[float(paint.group(1))] = (float(paint.group(2)), float(paint.group(3)))
    return figures


def frames_figures(path):
    """The "name: value ms" lines of frames_bench (and its --diff line)."""
    figures = {}
    if not os.path.exists(path):
        return figures
    for line in open(path, encoding="utf-8"):
        match = re.match(r"(.+): ([\d.]+) (ms|%)$", line.strip())
        if match:
            figures[match.group(1)] = float(match.group(2))
    return figures


def frame_rows(results, info):
    """Navigation frames in the real window, render speed and level of detail."""
    rows = []
    frames = frames_figures(os.path.join(results, "frames.stdout"))
    targets = (
        ("zoom 1 first_frame_worst", "first frame after a step, fitted view", 50),
        ("zoom 10 first_frame_worst", "first frame after a step, 10 x", 50),
        ("zoom 1 exact_frame_worst", "exact frame after a step, fitted view", 300),
        ("zoom 10 exact_frame_worst", "exact frame after a step, 10 x", 50),
        ("burst_exact", "five wheel notches to the exact frame", None),
        ("answer_during_paint", "a key handled during a full paint", 50),
    )
    for key, label, target in targets:
        if key in frames:
            against = "target %d ms" % target if target else ""
            rows.append(("viewer " + label, "%.1f ms" % frames[key], against))
    if "load_to_first_picture" in frames and info:
        seconds = frames["load_to_first_picture"] / 1e3
        rows.append(("viewer load to first picture", "%.2f s" % seconds, "%.2f x info (target 1.3)" % (seconds / info[0])))
    if "thin_frame" in frames and "thick_frame" in frames:
        rows.append(("viewer frame with Thick lines", "%.0f ms" % frames["thick_frame"],
                     "%.2f x thin %.0f ms (target 1.5)" % (frames["thick_frame"] / frames["thin_frame"],
                                                          frames["thin_frame"])))
    if "clipboard" in frames:
        rows.append(("Copy to Clipboard", "%.2f s" % (frames["clipboard"] / 1e3), "target 3 s"))
    for name, label in (("render_png", "render PNG"), ("render_png_fast", "render PNG --fast")):
        path = os.path.join(results, name + ".time")
        if os.path.exists(path) and info:
            seconds = read_time(path)[0]
            rows.append((label, "%.2f s" % seconds, "%.2f x info (target 1.5)" % (seconds / info[0])))
    lod = frames_figures(os.path.join(results, "lod.stdout"))
    if "differing pixels" in lod:
        rows.append(("level of detail against the full paint at fit",
                     "%.3f %% of pixels differ" % lod["differing pixels"],
                     "target 0.5 %% (a channel more than 25 of 255 apart; %.1f %% not identical)"
                     % lod.get("pixels not identical", float("nan"))))
    if "level of detail paint at fit" in lod and "full paint at fit" in lod:
        rows.append(("level of detail paint at fit", "%.0f ms" % lod["level of detail paint at fit"],
                     "%.2f x the full paint %.0f ms (processor time)" % (
                         lod["level of detail paint at fit"] / lod["full paint at fit"], lod["full paint at fit"])))
    return rows


def read_cpu(path):
    """User plus system seconds from /usr/bin/time -v, or None."""
    if not os.path.exists(path):
        return None
    text = open(path, encoding="utf-8", errors="replace").read()
    user = re.search(r"User time \(seconds\): ([\d.]+)", text)
    system = re.search(r"System time \(seconds\): ([\d.]+)", text)
    return float(user.group(1)) + float(system.group(1)) if user and system else None


def median_runs(results, name):
    """The median wall time and the median user+sys time of the runs name_1,
    name_2, ..., or None."""
    walls, cpus = [], []
    for run in range(1, 100):
        path = os.path.join(results, "%s_%d.time" % (name, run))
        measured, cpu = read_time(path), read_cpu(path)
        if not measured or cpu is None:
            break
        walls.append(measured[0])
        cpus.append(cpu)
    if not walls:
        return None
    return sorted(walls)[len(walls) // 2], sorted(cpus)[len(cpus) // 2]


def paint_fit_ms(path, label="paint at fit"):
    """The median paint at the fitted view that paint_fit_bench printed (the
    processor time of the painting thread): in full, or with the label of
    the paint with level of detail."""
    if not os.path.exists(path):
        return None
    for line in open(path, encoding="utf-8", errors="replace"):
        match = re.match(re.escape(label) + r": ([\d.]+) ms", line)
        if match:
            return float(match.group(1))
    return None


def feature_rows(results):
    """Each drawing feature's load and paint at fit against its plain twin."""
    rows = []
    for case, twin, label, plain in (("texts", "text_strokes", "200,000 texts", "strokes in their place"),
                                     ("hatches", "hatch_outlines", "20,000 hatches", "their outlines"),
                                     ("linetypes", "linetypes_plain", "500,000 lines in linetypes",
                                      "the lines solid")):
        load, twin_load = median_runs(results, "load_" + case), median_runs(results, "load_" + twin)
        if load and twin_load:
            rows.append(("info, %s" % label, "%.2f s (user+sys %.2f s)" % load,
                         "%.2f x %s (%.2f s; target 1.5); user+sys %.2f x" %
                         (load[0] / twin_load[0], plain, twin_load[0], load[1] / max(twin_load[1], 1e-3))))
        # In full, as `render --exact` paints; and as the viewer paints.
        for paint_label, row_label in (("paint at fit", "paint at fit, %s"),
                                       ("paint at fit with level of detail", "viewer paint at fit, %s")):
            paint = paint_fit_ms(os.path.join(results, "paint_fit_%s.stdout" % case), paint_label)
            twin_paint = paint_fit_ms(os.path.join(results, "paint_fit_%s.stdout" % twin), paint_label)
            if paint and twin_paint:
                rows.append((row_label % label, "%.1f ms" % paint,
                             "%.2f x %s (%.1f ms; target 2)" % (paint / twin_paint, plain, twin_paint)))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--entities", type=int, required=True)
    parser.add_argument("--file", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--append")
    args = parser.parse_args()

    rows = []
    wc = read_time(os.path.join(args.results, "wc_l.time"))
    info = read_time(os.path.join(args.results, "info.time"))
    convert = read_time(os.path.join(args.results, "convert.time"))
    size_mb = os.path.getsize(args.file) / 1e6
    rows.append(("file", "%d entities, %.0f MB" % (args.entities, size_mb), ""))
    if wc:
        rows.append(("wc -l", "%.2f s" % wc[0], ""))
    if info and wc:
        rows.append(("info wall time", "%.2f s" % info[0], "%.1f x wc -l (target 10)" % (info[0] / wc[0])))
        rows.append(("info peak memory", "%.0f MB" % (info[1] / 1024),
                     "%.0f bytes/entity (target 120)" % (info[1] * 1024 / args.entities)))
    else:
        rows.append(("info", "not measured", "dxfscope-cli not built yet"))
    many_layers = read_time(os.path.join(args.results, "info_many_layers.time"))
    if many_layers and info:
        rows.append(("info, 10,000 layers", "%.2f s" % many_layers[0],
                     "%.2f x info on 20 layers (target 1.3)" % (many_layers[0] / info[0])))
    if convert and info:
        rows.append(("convert wall time", "%.2f s" % convert[0], "%.2f x info (target 2.5)" % (convert[0] / info[0])))

    window = main_window_figures(os.path.join(args.results, "main_window.stdout"))
    if "load" in window and info:
        rows.append(("viewer Load command", "%.2f s" % (window["load"] / 1e3),
                     "%.2f x info (target 1.3)" % (window["load"] / 1e3 / info[0])))
    fitted = window.get(1.0)
    for zoom, target in ((1.0, "0.4 x the plain paint"), (10.0, ""), (100.0, "0.05 x the fitted paint")):
        if zoom not in window:
            continue
        fast, plain = window[zoom]
        against = "plain paint %.0f ms: %.2f x" % (plain, fast / plain)
        if zoom == 100.0 and fitted:
            against += "; %.3f x the fitted paint" % (fast / fitted[0])
        if target:
            against += " (target %s)" % target
        rows.append(("viewer paint, zoom %g" % zoom, "%.1f ms" % fast, against))

    for name, label, unit in (("convert_layers", "convert, layers", "layers"),
                              ("empty_layers", "info, every other layer empty", "layers"),
                              ("names_info", "info, passed-over names", "names"),
                              ("names_json", "info --json, passed-over names", "names"),
                              ("render_svg", "render SVG", "entities")):
        sizes = sorted(int(f.split("_")[-1].split(".")[0]) for f in os.listdir(args.results)
                       if f.startswith("growth_%s_" % name) and f.endswith(".time"))
        if len(sizes) != 2:
            continue
        small = read_time(os.path.join(args.results, "growth_%s_%d.time" % (name, sizes[0])))
        large = read_time(os.path.join(args.results, "growth_%s_%d.time" % (name, sizes[1])))
        if not small or not large:
            continue
        grow = sizes[1] / sizes[0]
        rows.append(("%s %d -> %d" % (label, sizes[0], sizes[1]),
                     "%.2f -> %.2f s, %.0f -> %.0f MB" % (small[0], large[0], small[1] / 1024, large[1] / 1024),
                     "input x%.0f: time x%.1f, memory x%.1f (target about x%.0f)" %
                     (grow, large[0] / max(small[0], 1e-3), large[1] / small[1], grow)))

    rows.extend(feature_rows(args.results))

    times = benchmark_times(os.path.join(args.results, "canvas.json"))
    for length in (10, 100):
        canvas = times.get("BM_line_draw_through_canvas/%d" % length)
        plain = times.get("BM_line_plain_qpainter/%d" % length)
        if canvas and plain:
            rows.append(("Line_ Draw, %d px" % length, "%.0f ns" % canvas,
                         "%.2f x plain drawLine (%.0f ns)" % (canvas / plain, plain)))
    paint = [(name, t) for name, t in times.items() if name.startswith("BM_paint_through_canvas/")]
    for name, canvas in paint:
        count = name.split("/")[1]
        plain = times.get("BM_paint_plain_qpainter/" + count)
        if plain:
            rows.append(("paint %s entities" % count, "%.0f ms" % (canvas / 1e6),
                         "%.2f x plain QPainter loop (%.0f ms; target 1.2)" % (canvas / plain, plain / 1e6)))

    rows.extend(frame_rows(args.results, info))

    width = [max(len(r[i]) for r in rows) for i in range(3)]
    lines = ["| " + " | ".join(r[i].ljust(width[i]) for i in range(3)) + " |" for r in rows]
    lines.insert(0, "| " + " | ".join(h.ljust(width[i]) for i, h in
                                                     enumerate(("measure", "value", "against"))) + " |")
    lines.insert(1, "|" + "|".join("-" * (w + 2) for w in width) + "|")
    stamp = "%s, commit %s" % (datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), args.commit)
    text = "\n".join(lines)
    print(stamp)
    print(text)
    if args.append:
        new = not os.path.exists(args.append)
        with open(args.append, "a", encoding="utf-8") as out:
            if new:
                out.write("# Benchmark results\n\nAppended by scripts/bench, newest last.\n")
            out.write("\n## %s\n\n%s\n" % (stamp, text))


if __name__ == "__main__":
    main()
