#!/usr/bin/python3
"""Writes sample.dxf, the DXF fixture of the document import tests (python3-ezdxf)."""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=False)
doc.header["$INSUNITS"] = 4  # millimetres
doc.layers.add("CUT", color=1)
hidden = doc.layers.add("HIDDEN", color=3)
hidden.off()

block = doc.blocks.new("MARK")
block.add_line((0, 0), (100, 100))
block.add_circle((0, 0), 50)

msp = doc.modelspace()
msp.add_line((0, 0), (10.5, 2.25))
msp.add_circle((50, 50), 10, dxfattribs={"layer": "CUT"})
msp.add_arc((0, 0), 5, 0, 90)
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (20, 0), (20, 10), (0, 10)], close=True)
msp.add_text("A label", dxfattribs={"height": 2.5})
msp.add_point((5, 5))
msp.add_blockref("MARK", (30, 30))
msp.add_line((1, 1), (2, 2), dxfattribs={"layer": "HIDDEN", "color": 1})
msp.add_line((3, 3), (4, 4), dxfattribs={"layer": "HIDDEN"})
msp.add_polyline2d([(-0.01, -10), (15, -10), (15, -20)])
msp.add_circle((-20, 0), 1)

doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "sample.dxf")
