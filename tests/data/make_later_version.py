#!/usr/bin/python3
"""Writes later_version.dxf: an R2000 drawing as another DXF library writes it
(HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, handles everywhere), with
one of each entity kind the reader supports and one it passes over.

Run with Debian's /usr/bin/python3 (python3-ezdxf)."""
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.layers.add("WALLS", color=1)
doc.layers.add("DOORS", color=4)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "WALLS"})
msp.add_line((100, 0), (100, 50), dxfattribs={"layer": "WALLS", "color": 3})
msp.add_circle((50, 25), 10, dxfattribs={"layer": "DOORS"})
msp.add_arc((20, 20), 5, 0, 90, dxfattribs={"layer": "DOORS"})
msp.add_point((1, 2, 3))
msp.add_text("Room 1", dxfattribs={"layer": "0", "height": 2.5, "insert": (10, 10)})
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={"layer": "WALLS"})
msp.add_lwpolyline([(0, 0), (5, 5)])  # not read: reported by type name
block = doc.blocks.new("TAG")
block.add_attdef("NAME", (0, 0), dxfattribs={"height": 1})
block.add_attdef("SIZE", (0, 2), dxfattribs={"height": 1})
insert = msp.add_blockref("TAG", (30, 40), dxfattribs={"layer": "DOORS"})
insert.add_auto_attribs({"NAME": "D1", "SIZE": "900"})
doc.header["$EXTMIN"] = (0, 0, 0)
doc.header["$EXTMAX"] = (100, 50, 3)
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "later_version.dxf")
