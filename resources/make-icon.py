#!/usr/bin/env python3
"""Draws the program's icon, an open book on a burgundy tile, and writes it as
icon/zelmor-<size>.png (256, 128, 64, 48, 32, 16; RGBA), as the same pixels
unencoded in icon/zelmor-<size>.bgra (B, G, R, A bytes, rows from the top,
not premultiplied: Qt's ARGB32 words on a little-endian machine, the form
the window systems take; the running program takes its window icon from
these, so that nothing is decoded or converted at start) and as the multi-size Zelmor.ico for Windows (256 stored
as PNG, the others as 32-bit bitmaps with alpha). The outputs are committed;
the build does not run this.

Every size is drawn from the same shapes with 4 x 4 samples per pixel, so the
small sizes stay clean instead of being shrunk from the large one.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (256, 128, 64, 48, 32, 16)
SAMPLES = 4


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


LEFT_PAGE = [(0.17, 0.30), (0.485, 0.35), (0.485, 0.80), (0.17, 0.75)]
RIGHT_PAGE = [(1 - x, y) for x, y in LEFT_PAGE]
LEFT_COVER = [(0.13, 0.33), (0.49, 0.385), (0.49, 0.845), (0.13, 0.79)]
RIGHT_COVER = [(1 - x, y) for x, y in LEFT_COVER]
RIBBON = [(0.60, 0.34), (0.66, 0.35), (0.66, 0.92), (0.63, 0.88), (0.60, 0.91)]


def text_line(x, y, left):
    """Lines of writing on a page, following its slant."""
    if left:
        x0, x1 = 0.22, 0.45
        slope = 0.05 / 0.315
        base = 0.30 + (x - 0.17) * slope
    else:
        x0, x1 = 0.55, 0.78
        slope = -0.05 / 0.315
        base = 0.35 + (x - 0.515) * slope
    if not (x0 <= x <= x1):
        return False
    for k in range(6):
        top = base + 0.10 + k * 0.06
        if top <= y <= top + 0.022:
            return True
    return False


def colour_at(x, y):
    """RGBA of one sample point in the unit square, or None for transparent."""
    if not inside_rounded(x, y, 0.04, 0.04, 0.96, 0.96, 0.18):
        return None
    # Burgundy tile, lighter at the top; a thin gold rim.
    t = (y - 0.04) / 0.92
    tile = (int(150 - 60 * t), int(30 - 12 * t), int(48 - 16 * t), 255)
    if not inside_rounded(x, y, 0.075, 0.075, 0.925, 0.925, 0.15):
        return (212, 170, 60, 255)
    if inside_polygon(x, y, RIBBON):
        return (214, 172, 52, 255)
    for page, left in ((LEFT_PAGE, True), (RIGHT_PAGE, False)):
        if inside_polygon(x, y, page):
            if text_line(x, y, left):
                return (150, 120, 95, 255)
            shade = abs(x - 0.5) / 0.33  # darker towards the spine
            v = int(235 + 17 * min(1.0, shade))
            return (v, v - 10, v - 38, 255)
    if inside_polygon(x, y, LEFT_COVER) or inside_polygon(x, y, RIGHT_COVER):
        return (60, 12, 22, 255)
    return tile


def render(size):
    rows = []
    n = SAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c:
                        r += c[0] * c[3]
                        g += c[1] * c[3]
                        b += c[2] * c[3]
                        a += c[3]
            if a:
                row += bytes((r // a, g // a, b // a, a // (n * n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = b''.join(b'\x00' + row for row in rows)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def dib(size, rows):
    """BITMAPINFOHEADER, bottom-up BGRA pixels, then the 1-bit AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def bgra(row):
    """The row's RGBA bytes with red and blue exchanged."""
    out = bytearray(row)
    out[0::4], out[2::4] = row[2::4], row[0::4]
    return bytes(out)


def ico(images):
    count = len(images)
    out = struct.pack('<HHH', 0, 1, count)
    offset = 6 + 16 * count
    blobs = []
    for size, blob in images:
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return out + b''.join(blobs)


def main():
    images = []
    for size in SIZES:
        rows = render(size)
        encoded = png(size, rows)
        with open(os.path.join(HERE, 'icon', 'zelmor-%d.png' % size), 'wb') as f:
            f.write(encoded)
        with open(os.path.join(HERE, 'icon', 'zelmor-%d.bgra' % size), 'wb') as f:
            f.write(b''.join(bgra(row) for row in rows))
        images.append((size, encoded if size == 256 else dib(size, rows)))
    with open(os.path.join(HERE, 'Zelmor.ico'), 'wb') as f:
        f.write(ico(images))


if __name__ == '__main__':
    main()
