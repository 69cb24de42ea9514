#!/usr/bin/env python3
"""Writes a text-heavy drawing and its twin without texts.

    bench/gen_texts.py TEXTS.dxf STROKES.dxf [--texts N] [--seed S]

N texts (200,000 by default), four in five TEXT and the rest MTEXT, spread
over the same area as the large drawing with the same range of heights, so
that at the fitted view most are a pixel or two high and a few (headings) are
readable.
TEXT comes in the usual alignments, rotations, width factors and slants, in
a shape-font style and a TrueType style, some with %% codes; MTEXT has two to
four paragraphs, some wrapped at a width, with a few inline format codes.

The twin holds, for every line of text, one LINE through the middle of its
capitals and as long as the line of text (estimated at 0.6 cap heights a
letter, as a plain shape font sets them): the same places and extents, drawn
as strokes instead of letters, so that loading and painting the two compare
the cost of texts with that of the plainest geometry in their place. The same
arguments always give the same bytes.
"""

import argparse
import math
import random

WIDTH = 100000.0
HEIGHT = 75000.0
CHUNK_TEXTS = 10000
LETTER = 0.6  # estimated advance of a letter, in cap heights
LINE_PITCH = 5.0 / 3.0  # MTEXT baseline to baseline, in cap heights

STYLES = (("STANDARD", "txt"), ("LABELS", "arial.ttf"))
WORDS = ("ROOM", "DOOR", "WALL", "STEEL", "BEAM", "COLUMN", "GRID", "LEVEL", "PIPE", "VALVE", "PUMP",
         "CABLE", "TRAY", "DUCT", "SLAB", "RAMP", "STAIR", "EXIT", "FIRE", "ZONE", "AREA", "NORTH", "SOUTH")


def header():
    out = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015",
           "9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0",
           "9", "$EXTMAX", "10", "%.1f" % WIDTH, "20", "%.1f" % HEIGHT, "30", "0.0",
           "0", "ENDSEC", "0", "SECTION", "2", "TABLES",
           "0", "TABLE", "2", "LAYER", "70", "2",
           "0", "LAYER", "2", "LABELS", "70", "0", "62", "7", "6", "CONTINUOUS",
           "0", "LAYER", "2", "NOTES", "70", "0", "62", "5", "6", "CONTINUOUS",
           "0", "ENDTAB",
           "0", "TABLE", "2", "STYLE", "70", str(len(STYLES))]
    for name, font in STYLES:
        out += ["0", "STYLE", "2", name, "70", "0", "40", "0.0", "41", "1.0", "50", "0.0", "71", "0",
                "42", "2.5", "3", font, "4", ""]
    out += ["0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    return out


def text_height(rng):
    # Mostly the large drawing's texts; one in two hundred a heading.
    if rng.random() < 0.005:
        return 300.0 + rng.random() * 500.0
    return 20.0 + rng.random() * 200.0


def label(rng, index):
    words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
    return "%s %d" % (words, index)


def stroke(x, y, angle, start, length, height, layer, colour):
    """A LINE along a line of text: from `start` to `start + length` along the
    baseline at (x, y), through the middle of the capitals."""
    cos, sin = math.cos(angle), math.sin(angle)
    mid_x, mid_y = x - sin * height / 2, y + cos * height / 2
    x1, y1 = mid_x + cos * start, mid_y + sin * start
    x2, y2 = x1 + cos * length, y1 + sin * length
    return ["0", "LINE", "100", "AcDbEntity", "8", layer, "62", str(colour), "100", "AcDbLine",
            "10", "%.3f" % x1, "20", "%.3f" % y1, "30", "0.0", "11", "%.3f" % x2, "21", "%.3f" % y2, "31", "0.0"]


def single_line(rng, index):
    """A TEXT and its stroke."""
    height = text_height(rng)
    x, y = rng.random() * WIDTH, rng.random() * HEIGHT
    colour = rng.randint(1, 12)
    style = STYLES[0 if rng.random() < 0.7 else 1][0]
    words = label(rng, index)
    shown = len(words)
    pick = rng.random()
    if pick < 0.05:
        words = "%%c" + words  # a diameter sign
        shown += 1
    elif pick < 0.08:
        words = "%%u" + words + "%%u"  # underlined
    width_factor = 1.0 if rng.random() < 0.8 else 0.7 + rng.random() * 0.6
    oblique = 0.0 if rng.random() < 0.9 else 15.0
    rotation = 0.0 if rng.random() < 0.7 else rng.choice((90.0, 45.0, rng.random() * 360.0))
    horizontal, vertical = rng.choice(((0, 0), (0, 0), (0, 0), (1, 0), (2, 0), (1, 2), (4, 0), (0, 3)))
    out = ["0", "TEXT", "100", "AcDbEntity", "8", "LABELS", "62", str(colour), "100", "AcDbText",
           "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0", "40", "%.2f" % height, "1", words]
    if rotation:
        out += ["50", "%.2f" % rotation]
    if width_factor != 1.0:
        out += ["41", "%.3f" % width_factor]
    if oblique:
        out += ["51", "%.1f" % oblique]
    if style != "STANDARD":
        out += ["7", style]
    if horizontal:
        out += ["72", str(horizontal)]
    if horizontal or vertical:
        out += ["11", "%.3f" % x, "21", "%.3f" % y, "31", "0.0"]
    out += ["100", "AcDbText"]
    if vertical:
        out += ["73", str(vertical)]
    length = shown * LETTER * height * width_factor
    # Where the baseline starts from the point given, by the alignment.
    start = {0: 0.0, 1: -length / 2, 2: -length, 4: -length / 2}[horizontal]
    drop = {0: 0.0, 2: -height / 2, 3: -height}[vertical] if horizontal != 4 else -height / 2
    angle = math.radians(rotation)
    # The baseline lies `drop` up the letters from the point given.
    base_x, base_y = x - math.sin(angle) * drop, y + math.cos(angle) * drop
    return out, stroke(base_x, base_y, angle, start, length, height, "LABELS", colour)


def paragraph(rng, index):
    words = [rng.choice(WORDS).lower() for _ in range(rng.randint(3, 10))]
    text = " ".join(words)
    pick = rng.random()
    if pick < 0.2:
        return "{\\fArial|b1|i0;%s} %d" % (text, index), len(text) + 1 + len(str(index))
    if pick < 0.3:
        return "\\C1;%s \\H0.7x;%d" % (text, index), len(text) + 1 + len(str(index))
    if pick < 0.35:
        return "%s \\S1/2; %d" % (text, index), len(text) + 3 + len(str(index))
    return "%s %d" % (text, index), len(text) + 1 + len(str(index))


def wrapped_lines(letters, height, width):
    """Estimated line lengths of a paragraph of that many letters wrapped at
    a width (0: not wrapped)."""
    length = letters * LETTER * height
    if width <= 0 or length <= width:
        return [length]
    lines = []
    while length > width:
        lines.append(width)
        length -= width
    return lines + [length]


def multi_line(rng, index):
    """An MTEXT and its strokes."""
    height = text_height(rng)
    x, y = rng.random() * WIDTH, rng.random() * HEIGHT
    colour = rng.randint(1, 12)
    paragraphs = [paragraph(rng, index) for _ in range(rng.randint(2, 4))]
    width = 0.0 if rng.random() < 0.5 else height * rng.uniform(15.0, 30.0)
    rotation = 0.0 if rng.random() < 0.8 else 90.0
    attachment = rng.choice((1, 1, 1, 4, 7, 5))
    out = ["0", "MTEXT", "100", "AcDbEntity", "8", "NOTES", "62", str(colour), "100", "AcDbMText",
           "10", "%.3f" % x, "20", "%.3f" % y, "30", "0.0", "40", "%.2f" % height, "41", "%.3f" % width,
           "71", str(attachment), "72", "1", "1", "\\P".join(text for text, _ in paragraphs)]
    if rotation:
        out += ["50", "%.1f" % rotation]
    lines = [length for _, letters in paragraphs for length in wrapped_lines(letters, height, width)]
    block_width = max(lines)
    block_height = ((len(lines) - 1) * LINE_PITCH + 1) * height
    # The top left corner of the block from the attachment point.
    column, row = (attachment - 1) % 3, (attachment - 1) // 3
    left = -block_width * column / 2
    top = block_height * row / 2
    angle = math.radians(rotation)
    cos, sin = math.cos(angle), math.sin(angle)
    strokes = []
    for number, length in enumerate(lines):
        down = top - height - number * LINE_PITCH * height
        bx, by = x + cos * left - sin * down, y + sin * left + cos * down
        strokes += stroke(bx, by, angle, 0.0, length, height, "NOTES", colour)
    return out, strokes


def write(path, body_chunks):
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("\r\n".join(header()) + "\r\n")
        for chunk in body_chunks:
            if chunk:
                f.write("\r\n".join(chunk) + "\r\n")
        f.write("0\r\nENDSEC\r\n0\r\nEOF\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("texts")
    parser.add_argument("strokes")
    parser.add_argument("--texts", dest="count", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    texts, strokes = [], []
    text_chunks, stroke_chunks = [], []
    for index in range(args.count):
        text, lines = single_line(rng, index) if index % 5 != 4 else multi_line(rng, index)
        texts += text
        strokes += lines
        if (index + 1) % CHUNK_TEXTS == 0:
            text_chunks.append(texts)
            stroke_chunks.append(strokes)
            texts, strokes = [], []
    text_chunks.append(texts)
    stroke_chunks.append(strokes)
    write(args.texts, text_chunks)
    write(args.strokes, stroke_chunks)


if __name__ == "__main__":
    main()
