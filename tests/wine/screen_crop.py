#!/usr/bin/env python3
"""Prints a digest of a rectangle of an X window, read from `xwd -silent -id WINDOW`: two
equal digests mean the same pixels. Needs only Python's standard library.
   xwd -silent -id W | screen_crop.py LEFT TOP WIDTH HEIGHT"""
import hashlib
import struct
import sys

left, top, width, height = (int(a) for a in sys.argv[1:5])
data = sys.stdin.buffer.read()
header_size = struct.unpack(">I", data[:4])[0]
fields = struct.unpack(">25I", data[:100])
bits_per_pixel, bytes_per_line = fields[11], fields[12]
image_width, image_height = fields[4], fields[5]
ncolors = fields[19]
pixels = data[header_size + 12 * ncolors:]
step = bits_per_pixel // 8
if left < 0 or top < 0 or left + width > image_width or top + height > image_height:
    sys.exit("the rectangle lies outside the %dx%d window" % (image_width, image_height))
digest = hashlib.sha256()
for y in range(top, top + height):
    row = pixels[y * bytes_per_line + left * step:y * bytes_per_line + (left + width) * step]
    digest.update(row)
print(digest.hexdigest())
