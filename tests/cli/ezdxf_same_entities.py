"""Checks with ezdxf that the converted file (first argument) reads without
errors and holds the same entities as the source files (the rest): type,
layer, colour and coordinates to two decimals, or to the last digit with
--exact before the file names."""

import sys

import ezdxf
from ezdxf import recover


DECIMALS = 2


def entity_key(entity, layer_colours):
    colour = entity.dxf.get("color", 256)
    if colour in (0, 256):
        colour = layer_colours.get(entity.dxf.layer, 0)
    kind = entity.dxftype()
    points = []
    if kind == "LINE":
        points = [entity.dxf.start, entity.dxf.end]
    elif kind in ("CIRCLE", "ARC"):
        points = [entity.dxf.center]
    elif kind in ("TEXT", "INSERT"):
        points = [entity.dxf.insert]
    elif kind == "POINT":
        points = [entity.dxf.location]
    elif kind == "POLYLINE":
        points = [v.dxf.location for v in entity.vertices]
    elif kind == "3DFACE":
        points = [entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx2, entity.dxf.vtx3]
    if DECIMALS is None:
        rounded = tuple((p[0], p[1], p[2]) for p in points)
    else:
        rounded = tuple((round(p[0], DECIMALS), round(p[1], DECIMALS)) for p in points)
    return (kind, entity.dxf.layer, colour, rounded)


def entities_of(path):
    doc, auditor = recover.readfile(path)
    layer_colours = {layer.dxf.name: layer.dxf.color for layer in doc.layers}
    return doc, auditor, sorted(entity_key(e, layer_colours) for e in doc.modelspace() if e.dxftype() != "ATTRIB")


def main():
    global DECIMALS
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--exact":
        DECIMALS = None
        arguments = arguments[1:]
    converted, *sources = arguments
    doc = ezdxf.readfile(converted)  # raises on a structurally broken file
    _, auditor, written = entities_of(converted)
    if auditor.has_errors:
        print("ezdxf found errors:", [str(e) for e in auditor.errors])
        return 1
    expected = []
    for source in sources:
        expected += entities_of(source)[2]
    expected.sort()
    if written != expected:
        missing = [e for e in expected if e not in written]
        extra = [e for e in written if e not in expected]
        print("missing:", missing[:5], "extra:", extra[:5])
        return 1
    print("ok:", len(written), "entities in", doc.dxfversion)
    return 0


if __name__ == "__main__":
    sys.exit(main())
