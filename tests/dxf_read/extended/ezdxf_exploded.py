"""Prints, with ezdxf, the geometry of a DXF file's drawing with every block
reference exploded (nested ones too): one line per LINE, CIRCLE, ARC, POINT
and TEXT, as 'KIND number ...' with coordinates in the x-y plane."""

import math
import sys

from ezdxf import recover

KINDS = ("LINE", "CIRCLE", "ARC", "POINT", "TEXT")


def exploded(entity):
    kind = entity.dxftype()
    if kind in ("INSERT", "DIMENSION", "ACAD_TABLE"):
        try:
            parts = list(entity.virtual_entities())
        except Exception:  # a missing block draws nothing
            parts = []
        for part in parts:
            yield from exploded(part)
    elif kind in KINDS:
        yield entity


def angle(degrees):
    degrees %= 360.0
    return 0.0 if abs(degrees - 360.0) < 1e-9 else degrees


def direction(centre, point):
    return angle(math.degrees(math.atan2(point.y - centre.y, point.x - centre.x)))


def numbers(entity):
    """World coordinates: circles, arcs and texts are given in their object
    coordinate system, which a mirrored copy turns upside down."""
    dxf = entity.dxf
    kind = entity.dxftype()
    if kind == "LINE":
        return [dxf.start.x, dxf.start.y, dxf.end.x, dxf.end.y]
    if kind == "POINT":
        return [dxf.location.x, dxf.location.y]
    ocs = entity.ocs()
    if kind == "TEXT":
        insert = ocs.to_wcs(dxf.insert)
        return [insert.x, insert.y, dxf.height]
    centre = ocs.to_wcs(dxf.center)
    if kind == "CIRCLE":
        return [centre.x, centre.y, dxf.radius]
    # Counter-clockwise seen from +z: from the start point, or from the end
    # point when the arc's own z axis points down.
    start, end = entity.start_point, entity.end_point
    if dxf.extrusion.z < 0:
        start, end = end, start
    return [centre.x, centre.y, dxf.radius, direction(centre, start), direction(centre, end)]


def main():
    doc, _ = recover.readfile(sys.argv[1])
    # The ENTITIES section: model space and the active paper space.
    for entity in list(doc.modelspace()) + list(doc.layouts.active_layout()):
        for part in exploded(entity):
            print(part.dxftype(), " ".join(repr(float(n)) for n in numbers(part)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
