#!/usr/bin/env python3
"""Draws sqlwait.png, the pointer shown while a statement runs: an hourglass
with the letters SQL beneath it, 32 x 32 RGBA, hot spot at the hourglass's
neck (15, 10). Standard library only, so the picture can be redrawn anywhere:

    python3 make-sqlwait.py [output.png]
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
SAND = (222, 170, 40, 255)

# 5 x 7 letters; '#' is ink.
LETTERS = {
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
}


def hourglass(img):
    left, right = 6, 25          # outer columns of the glass
    for y in (0, 1, 18, 19):     # top and bottom plates
        for x in range(left - 1, right + 2):
            img[y][x] = BLACK
    # The glass narrows from full width at row 2 to the neck at rows 9-10.
    for y in range(2, 18):
        d = y - 2 if y <= 9 else 17 - y          # 0 at the plates, 7 at the neck
        a = left + d
        b = right - d
        img[y][a] = img[y][b] = BLACK
        for x in range(a + 1, b):
            img[y][x] = WHITE
            # sand: the bottom of the upper bulb and a heap in the lower one
            if 6 <= y <= 9 or (y >= 13):
                img[y][x] = SAND
        if 10 <= y <= 12:                          # the trickle
            img[y][15] = img[y][16] = SAND if b - a > 2 else img[y][15]


def text(img, word, top):
    width = len(word) * 6 - 1
    x0 = (SIZE - width) // 2
    ink = set()
    for i, ch in enumerate(word):
        for dy, row in enumerate(LETTERS[ch]):
            for dx, c in enumerate(row):
                if c == "#":
                    ink.add((x0 + i * 6 + dx, top + dy))
    # A white halo keeps the letters readable on dark backgrounds.
    for (x, y) in ink:
        for hx in (-1, 0, 1):
            for hy in (-1, 0, 1):
                if (x + hx, y + hy) not in ink and img[y + hy][x + hx] == CLEAR:
                    img[y + hy][x + hx] = WHITE
    for (x, y) in ink:
        img[y][x] = BLACK


def png(img):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("sqlwait.png")
    img = [[CLEAR] * SIZE for _ in range(SIZE)]
    hourglass(img)
    text(img, "SQL", 23)
    out.write_bytes(png(img))


if __name__ == "__main__":
    main()
