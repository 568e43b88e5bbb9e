#!/usr/bin/env python3
"""Draws the flag pictures of the shipped languages into data/LANGUAGE (or the folder given).

The language page of the software options shows each language's picture as a 44 by 44 icon
(src/app/ui/soft_options_window.cpp), so every picture is drawn at exactly that size: nothing
is scaled. The pictures are 24-bit BMP files, the format the language folder has always held:

  Italiano.bmp     green, white and red in three upright bands
  Deutsch.bmp      black, red and gold in three lying bands
  Français.bmp     blue, white and red in three upright bands
  DefaultFlag.bmp  a grey globe on a white field with a blue border (a language without a
                   picture of its own)

Each flag has a one-pixel grey edge, so that a white band does not melt into a light window.
Plain geometry only; the standard library is all it needs. Run it again after changing it and
commit the pictures:  python3 tools/draw-flags.py
"""

import math
import pathlib
import struct
import sys

SIZE = 44
EDGE = (128, 128, 128)
WHITE = (255, 255, 255)


def bands(colours, upright):
    """A flag of equal bands, left to right (upright) or top to bottom, inside the grey edge."""
    inner = SIZE - 2

    def colour(x, y):
        if x in (0, SIZE - 1) or y in (0, SIZE - 1):
            return EDGE
        along = (x if upright else y) - 1
        return colours[min(along * len(colours) // inner, len(colours) - 1)]

    return colour


def default_flag():
    """A white field with a blue border and a grey globe (outline, equator, two parallels and
    three meridians), smoothed by sampling each pixel 4 by 4 times."""
    blue = (31, 95, 191)
    grey = (110, 120, 132)
    centre = SIZE / 2
    radius = 15.0
    line = 1.1  # half the width of the globe's lines

    def sample(x, y):
        if x < 3 or y < 3 or x >= SIZE - 3 or y >= SIZE - 3:
            return blue
        dx, dy = x - centre, y - centre
        r = math.hypot(dx, dy)
        if abs(r - radius) <= line:
            return grey
        if r > radius:
            return WHITE
        # Inside the globe: the equator and two parallels, the middle meridian and two
        # meridians drawn as half-ellipses.
        for level in (0.0, -0.55, 0.55):
            if abs(dy - level * radius) <= line * 0.8:
                return grey
        if abs(dx) <= line * 0.8:
            return grey
        half_width = 0.55 * radius * math.sqrt(max(0.0, 1 - (dy / radius) ** 2))
        if abs(abs(dx) - half_width) <= line * 0.8:
            return grey
        return WHITE

    def colour(x, y):
        steps = 4
        total = [0, 0, 0]
        for i in range(steps):
            for j in range(steps):
                c = sample(x + (i + 0.5) / steps, y + (j + 0.5) / steps)
                for k in range(3):
                    total[k] += c[k]
        return tuple(round(t / steps ** 2) for t in total)

    return colour


FLAGS = {
    "Italiano.bmp": bands([(0, 146, 70), WHITE, (206, 43, 55)], upright=True),
    "Deutsch.bmp": bands([(0, 0, 0), (221, 0, 0), (255, 206, 0)], upright=False),
    "Français.bmp": bands([(0, 85, 164), WHITE, (239, 65, 53)], upright=True),
    "DefaultFlag.bmp": default_flag(),
}


def bmp_bytes(colour):
    """A 24-bit BMP (BITMAPINFOHEADER, rows bottom-up, blue-green-red, rows padded to 4 bytes)."""
    row_size = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    # 2835 pixels per metre is 72 dots per inch.
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels),
                              2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main(argv):
    if len(argv) > 2:
        print("usage: draw-flags.py [FOLDER]", file=sys.stderr)
        return 2
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(argv[1]) if len(argv) == 2 else root / "data" / "LANGUAGE"
    folder.mkdir(parents=True, exist_ok=True)
    for name, colour in FLAGS.items():
        (folder / name).write_bytes(bmp_bytes(colour))
        print(folder / name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
