#!/usr/bin/env python3
"""Writes the sample drawings of this folder: small R12 ASCII DXF files with a
LAYER table, an active viewport and the entity kinds the viewer reads."""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Dxf:
    def __init__(self):
        self.lines = []

    def pair(self, code, value):
        self.lines.append(str(code))
        self.lines.append(value if isinstance(value, str) else fmt(value))

    def point(self, base, p):
        x, y = p
        self.pair(10 + base, x)
        self.pair(20 + base, y)
        self.pair(30 + base, 0.0)

    def start(self, kind, layer, colour=256):
        self.pair(0, kind)
        self.pair(8, layer)
        self.pair(62, colour)

    def line(self, layer, a, b, colour=256):
        self.start("LINE", layer, colour)
        self.point(0, a)
        self.point(1, b)

    def circle(self, layer, c, r, colour=256):
        self.start("CIRCLE", layer, colour)
        self.point(0, c)
        self.pair(40, r)

    def arc(self, layer, c, r, a1, a2, colour=256):
        self.start("ARC", layer, colour)
        self.point(0, c)
        self.pair(40, r)
        self.pair(50, a1)
        self.pair(51, a2)

    def polyline(self, layer, points, closed, colour=256):
        self.start("POLYLINE", layer, colour)
        self.pair(66, 1)
        self.pair(70, 1 if closed else 0)
        for p in points:
            self.pair(0, "VERTEX")
            self.pair(8, layer)
            self.point(0, p)
        self.pair(0, "SEQEND")

    def text(self, layer, p, height, value, colour=256):
        self.start("TEXT", layer, colour)
        self.point(0, p)
        self.pair(40, height)
        self.pair(1, value)

    def insert(self, layer, p, attribs, colour=256):
        self.start("INSERT", layer, colour)
        self.pair(66, 1 if attribs else 0)
        self.pair(2, "TAG_BLOCK")
        self.point(0, p)
        for tag, value, q, height in attribs:
            self.start("ATTRIB", layer, colour)
            self.point(0, q)
            self.pair(40, height)
            self.pair(1, value)
            self.pair(2, tag)
        if attribs:
            self.pair(0, "SEQEND")

    def face(self, layer, corners, colour=256):
        self.start("3DFACE", layer, colour)
        for i, p in enumerate(corners):
            self.point(i, p)

    def point_entity(self, layer, p, colour=256):
        self.start("POINT", layer, colour)
        self.point(0, p)


def fmt(value):
    if isinstance(value, int):
        return str(value)
    return ("%.6f" % value).rstrip("0").rstrip(".") if value != int(value) else "%.1f" % value


def write(name, layers, body, extmin, extmax, aspect=1.5):
    out = Dxf()
    out.pair(0, "SECTION"); out.pair(2, "HEADER")
    out.pair(9, "$EXTMIN"); out.point(0, extmin)
    out.pair(9, "$EXTMAX"); out.point(0, extmax)
    out.pair(0, "ENDSEC")
    out.pair(0, "SECTION"); out.pair(2, "TABLES")
    out.pair(0, "TABLE"); out.pair(2, "VPORT"); out.pair(70, 1)
    out.pair(0, "VPORT"); out.pair(2, "*ACTIVE"); out.pair(41, aspect)
    out.pair(0, "ENDTAB")
    out.pair(0, "TABLE"); out.pair(2, "LAYER"); out.pair(70, len(layers))
    for layer, colour in layers:
        out.pair(0, "LAYER"); out.pair(2, layer); out.pair(70, 0)
        out.pair(62, colour); out.pair(6, "CONTINUOUS")
    out.pair(0, "ENDTAB")
    out.pair(0, "ENDSEC")
    out.pair(0, "SECTION"); out.pair(2, "ENTITIES")
    body(out)
    out.pair(0, "ENDSEC")
    out.pair(0, "EOF")
    with open(os.path.join(HERE, name), "w", newline="\r\n", encoding="cp1252") as f:
        f.write("\n".join(out.lines) + "\n")


def floor_plan(d):
    walls = [(0, 0), (12, 0), (12, 8), (0, 8)]
    d.polyline("WALLS", walls, True)
    d.polyline("WALLS", [(0.3, 0.3), (11.7, 0.3), (11.7, 7.7), (0.3, 7.7)], True)
    d.line("WALLS", (7, 0.3), (7, 4))
    d.line("WALLS", (7, 5), (7, 7.7))
    d.line("WALLS", (0.3, 4.5), (4, 4.5))
    d.line("WALLS", (5, 4.5), (7, 4.5))
    for x0 in (2, 9):
        d.line("WINDOWS", (x0, 0), (x0 + 1.5, 0))
        d.line("WINDOWS", (x0, 0.3), (x0 + 1.5, 0.3))
    d.arc("DOORS", (7, 4), 1, 90, 180)
    d.arc("DOORS", (4, 4.5), 1, 0, 90)
    d.polyline("FURNITURE", [(8, 5.5), (11, 5.5), (11, 7.2), (8, 7.2)], True)
    d.circle("FURNITURE", (3, 2), 0.8)
    for a in range(0, 360, 60):
        r = math.radians(a)
        d.circle("FURNITURE", (3 + 1.2 * math.cos(r), 2 + 1.2 * math.sin(r)), 0.25)
    d.polyline("FURNITURE", [(1, 6), (3, 6), (3, 7.4), (1, 7.4)], True)
    d.text("LABELS", (2.2, 3.5), 0.4, "Living room")
    d.text("LABELS", (8.5, 2.5), 0.4, "Kitchen")
    d.text("LABELS", (1, 5.5), 0.3, "Bedroom")
    d.line("DIMENSIONS", (0, -1), (12, -1), 8)
    d.line("DIMENSIONS", (0, -1.3), (0, -0.7), 8)
    d.line("DIMENSIONS", (12, -1.3), (12, -0.7), 8)
    d.text("DIMENSIONS", (5.5, -1.2), 0.35, "12.00 m", 8)


def flange(d):
    d.circle("OUTLINE", (0, 0), 50)
    d.circle("OUTLINE", (0, 0), 20)
    for a in range(0, 360, 45):
        r = math.radians(a)
        d.circle("HOLES", (35 * math.cos(r), 35 * math.sin(r)), 5)
    d.arc("OUTLINE", (0, 0), 26, 30, 150)
    d.arc("OUTLINE", (0, 0), 26, 210, 330)
    d.line("CENTRE", (-60, 0), (60, 0), 1)
    d.line("CENTRE", (0, -60), (0, 60), 1)
    d.polyline("OUTLINE", [(60, -10), (90, -10), (90, 10), (60, 10)], False)
    d.arc("OUTLINE", (90, 0), 10, 270, 90)
    d.face("SECTION", [(-90, -10), (-60, -10), (-60, 10), (-60, 10)], 3)
    d.face("SECTION", [(-90, -10), (-90, 10), (-60, 10), (-70, 12)], 4)
    for p in [(0, 0), (90, 0)]:
        d.point_entity("CENTRE", p, 1)
    d.text("NOTES", (-45, -62), 5, "FLANGE DN100 - 8 HOLES D10", 5)


def title_block(d):
    d.polyline("FRAME", [(0, 0), (180, 0), (180, 60), (0, 60)], True)
    for y in (15, 30, 45):
        d.line("FRAME", (90, y), (180, y))
    d.line("FRAME", (90, 0), (90, 60))
    d.text("TEXT", (5, 50), 6, "dxfscope sample", 1)
    d.text("TEXT", (5, 35), 3.5, "Texts, inserts and attributes", 0)
    d.text("TEXT", (5, 20), 3.5, "Grüße aus Köln", 6)
    d.insert("BLOCKS", (95, 47), [("TITLE", "Pump housing", (95, 50), 4),
                                  ("SCALE", "1:2", (150, 50), 4)])
    d.insert("BLOCKS", (95, 32), [("DRAWN", "A. Smith", (95, 35), 4)])
    d.insert("BLOCKS", (95, 17), [("SHEET", "1 of 3", (95, 20), 4),
                                  ("REV", "B", (150, 20), 4),
                                  ("DATE", "2026-12-15", (95, 4), 4)])
    d.insert("BLOCKS", (170, 5), [])


def main():
    write("floor_plan.dxf",
          [("0", 7), ("WALLS", 7), ("WINDOWS", 4), ("DOORS", 1), ("FURNITURE", 3),
           ("LABELS", 5), ("DIMENSIONS", 8)],
          floor_plan, (0, -1.3), (12, 8), 1.5)
    write("flange.dxf",
          [("0", 7), ("OUTLINE", 7), ("HOLES", 5), ("CENTRE", 1), ("SECTION", 3), ("NOTES", 5)],
          flange, (-100, -62), (100, 50), 1.0)
    write("title_block.dxf",
          [("0", 7), ("FRAME", 7), ("TEXT", 7), ("BLOCKS", 2)],
          title_block, (0, 0), (180, 60), 1.0)


if __name__ == "__main__":
    main()
