#!/usr/bin/env python3
"""Draws the two-image button glyphs of the reader as 374-byte BMP files.

Each file is a 32 x 16, 4-bit, 16-colour uncompressed Windows bitmap: the
left 16 x 16 image is drawn while the button is enabled, the right one while
it is disabled. Olive, the colour of the bottom-left pixel, is transparent.

Run it from anywhere; it rewrites the BMPs beside itself. The build does not
run it: the BMPs are committed.
"""
import os
import struct

# The standard 16-colour palette; the letters name the entries in the maps.
PALETTE = [
    ('k', (0, 0, 0)),        # black
    ('m', (128, 0, 0)),      # maroon
    ('g', (0, 128, 0)),      # green
    ('.', (128, 128, 0)),    # olive: transparent
    ('n', (0, 0, 128)),      # navy
    ('p', (128, 0, 128)),    # purple
    ('t', (0, 128, 128)),    # teal
    ('s', (192, 192, 192)),  # silver
    ('d', (128, 128, 128)),  # grey
    ('r', (255, 0, 0)),      # red
    ('l', (0, 255, 0)),      # lime
    ('y', (255, 255, 0)),    # yellow
    ('b', (0, 0, 255)),      # blue
    ('f', (255, 0, 255)),    # fuchsia
    ('a', (0, 255, 255)),    # aqua
    ('w', (255, 255, 255)),  # white
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
DARK = set('kmnpgtd')        # outline colours: they stay visible when disabled

# Enabled images, top row first. Every map is 16 rows of 16 letters.
CAMERA = [
    "................",
    "................",
    "................",
    ".....kkkkk......",
    "....kdsssdk.....",
    ".kkkkkkkkkkkkkk.",
    ".kwsssskkksssdk.",
    ".kssssknnnkssdk.",
    ".ksssknbabnksdk.",
    ".ksssknaabnksdk.",
    ".ksssknbbbnksdk.",
    ".kssssknnnksrdk.",
    ".kddddddkkkdddk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
]
# A speaker with sound waves: "Felolvas" (read aloud).
SPEAKER = [
    "................",
    "................",
    "..........k.....",
    ".......k...k....",
    "......kk.k..k...",
    ".....kdk..k.k...",
    ".kkkkdsk...k.k..",
    ".kssdssk.k.k.k..",
    ".kssdssk.k.k.k..",
    ".kkkkdsk...k.k..",
    ".....kdk..k.k...",
    "......kk.k..k...",
    ".......k...k....",
    "..........k.....",
    "................",
    "................",
]
# A yellow hand with a black cuff, index finger pointing left.
HAND_LEFT = [
    "................",
    "................",
    "................",
    "......kkkk......",
    ".kkkkkyyyyk.kkk.",
    "kyyyyyyyyyykkkk.",
    ".kkkkkyyyyyykkk.",
    "......kyyyyykkk.",
    ".....kyyyyyykkk.",
    "......kyyyyykkk.",
    ".....kyyyyyykkk.",
    "......kkyyykkkk.",
    "........kkk.kkk.",
    "................",
    "................",
    "................",
]


def transpose_left_to_up(rows):
    """Turns a left-pointing picture into an upward-pointing one."""
    size = len(rows)
    return [''.join(rows[x][y] for x in range(size)) for y in range(size)]


HAND_UP = transpose_left_to_up(HAND_LEFT)


def disabled(rows):
    """The disabled look: dark outline in grey with a white shadow below
    and to the right; everything else is transparent."""
    size = len(rows)
    out = [['.'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if rows[y][x] in DARK and x + 1 < size and y + 1 < size:
                out[y + 1][x + 1] = 'w'
    for y in range(size):
        for x in range(size):
            if rows[y][x] in DARK:
                out[y][x] = 'd'
    return [''.join(r) for r in out]


def bmp(enabled_rows, disabled_rows):
    width, height = 32, 16
    for rows in (enabled_rows, disabled_rows):
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), rows
    # Bottom-left pixel names the transparent colour.
    assert enabled_rows[-1][0] == '.'
    stride = width // 2  # 4 bits per pixel, already a multiple of 4 bytes
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        line = enabled_rows[y] + disabled_rows[y]
        for x in range(0, width, 2):
            pixels.append(INDEX[line[x]] << 4 | INDEX[line[x + 1]])
    assert len(pixels) == stride * height
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels),
                       3780, 3780, 16, 16)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    data = header + info + palette + bytes(pixels)
    assert len(data) == 374
    return data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in (('foto', CAMERA), ('felolvas', SPEAKER),
                       ('hand-left', HAND_LEFT), ('hand-up', HAND_UP)):
        with open(os.path.join(here, name + '.bmp'), 'wb') as f:
            f.write(bmp(rows, disabled(rows)))


if __name__ == '__main__':
    main()
