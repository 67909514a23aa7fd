#!/usr/bin/env python3
"""Makes app/vantor.ico, the icon of vantor.exe, from the window's own picture
(ui/resources/vantor.png, drawn by draw_pictures.py): one 48 x 48 image, stored as PNG, which
every Windows since Vista reads. Run it from the top of the tree after a change of the picture."""
import struct

with open("ui/resources/vantor.png", "rb") as f:
    png = f.read()
width, height = struct.unpack(">II", png[16:24])
header = struct.pack("<HHH", 0, 1, 1)  # reserved, icon, one image
entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
with open("app/vantor.ico", "wb") as f:
    f.write(header + entry + png)
