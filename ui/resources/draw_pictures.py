#!/usr/bin/env python3
"""Draws the window's pictures: the red arrow of "Traiter" (with its disabled look) and the
program's icon, each at the sizes that scales 1 to 3 need. Run it from this folder to remake the
PNG files; it needs only Python."""
import struct
import zlib

SAMPLES = 4  # per axis, for smooth edges


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        (xi, yi), (xj, yj) = poly[i], poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def coverage(poly, px, py, scale=1.0, dx=0.0, dy=0.0):
    n = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES - dx) / scale
            y = (py + (sy + 0.5) / SAMPLES - dy) / scale
            n += inside(poly, x, y)
    return n / (SAMPLES * SAMPLES)


def over(dst, src, a):
    """src colour with alpha a over dst (r, g, b, alpha), all 0..255 except a in 0..1."""
    da = dst[3] / 255
    oa = a + da * (1 - a)
    if oa == 0:
        return (0, 0, 0, 0)
    mix = [(src[k] * a + dst[k] * da * (1 - a)) / oa for k in range(3)]
    return (round(mix[0]), round(mix[1]), round(mix[2]), round(oa * 255))


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# A right-pointing arrow on a 16 x 16 grid: its black outline and, inset, its body.
OUTLINE = [(1, 5), (8, 5), (8, 1), (15.2, 8), (8, 15), (8, 11), (1, 11)]
BODY = [(2.2, 6.2), (9.2, 6.2), (9.2, 3.9), (13.5, 8), (9.2, 12.1), (9.2, 9.8), (2.2, 9.8)]


def arrow(size, body, outline, scale=1.0, dx=0.0, dy=0.0, base=None):
    img = base or [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            a = coverage(OUTLINE, x, y, scale, dx, dy)
            if a:
                img[y][x] = over(img[y][x], outline, a)
            b = coverage(BODY, x, y, scale, dx, dy)
            if b:
                img[y][x] = over(img[y][x], body, b)
    return img


# Each picture at scales 1, 2 and 3, so that it stays crisp on screens of any scale factor: Qt
# takes the "@2x" and "@3x" files for the arrow, and the icon's sizes from the resource file.
for scale in (1, 2, 3):
    suffix = "" if scale == 1 else "@%dx" % scale
    size = 16 * scale
    write_png("arrow%s.png" % suffix, arrow(size, (230, 20, 20), (0, 0, 0), scale=scale))
    write_png("arrow_disabled%s.png" % suffix,
              arrow(size, (190, 190, 190), (128, 128, 128), scale=scale))


# The icon: a list of lines on a navy card, with the red arrow in front of it, drawn on a 48-unit
# grid at any size.
def program_icon(size):
    k = size / 48
    icon = [[(0, 0, 0, 0)] * size for _ in range(size)]
    card = [(3 * k, 3 * k), (45 * k, 3 * k), (45 * k, 45 * k), (3 * k, 45 * k)]
    for y in range(size):
        for x in range(size):
            a = coverage(card, x, y)
            if a:
                icon[y][x] = over(icon[y][x], (0, 0, 128), a)
    for top in (10, 18, 26, 34):
        line = [(10 * k, top * k), (40 * k, top * k), (40 * k, (top + 3) * k), (10 * k, (top + 3) * k)]
        for y in range(int((top - 1) * k), int((top + 5) * k) + 1):
            for x in range(size):
                a = coverage(line, x, y)
                if a:
                    icon[y][x] = over(icon[y][x], (255, 255, 0), a)
    return arrow(size, (230, 20, 20), (0, 0, 0), scale=1.9 * k, dx=-1 * k, dy=10 * k, base=icon)


write_png("vantor.png", program_icon(48))
for size in (16, 24, 32, 64, 96, 128, 144):
    write_png("vantor-%d.png" % size, program_icon(size))
