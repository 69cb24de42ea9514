"""Prints, as ezdxf reads a file (the argument), each linetype of its table
with its simplified pattern, each layer with its linetype, and each entity
with the linetype it names; exits 1 when ezdxf finds errors."""

import sys

import ezdxf
from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    print("errors:", [str(e) for e in auditor.errors])
    sys.exit(1)
for linetype in doc.linetypes:
    pattern = linetype.simplified_line_pattern()
    print("LTYPE", linetype.dxf.name, " ".join("%g" % p for p in pattern))
for layer in doc.layers:
    print("LAYER", layer.dxf.name, layer.dxf.linetype)
for entity in doc.modelspace():
    print(entity.dxftype(), entity.dxf.layer, entity.dxf.get("linetype", "BYLAYER"))
