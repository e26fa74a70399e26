"""Lettering: a rounded stroke font for words and a pixel font for tiny tags."""

import math

from drawing import strokes


def arc(cx, cy, rx, ry, start_degrees, end_degrees, steps=14):
    points = []
    for i in range(steps + 1):
        angle = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        points.append((cx + rx * math.cos(angle), cy + ry * math.sin(angle)))
    return points


# A rounded stroke font: per letter its width and polylines, in units of the
# letter height, y down.
GLYPHS = {
    "A": (0.74, [[(0, 1), (0.37, 0), (0.74, 1)], [(0.15, 0.62), (0.59, 0.62)]]),
    "C": (0.7, [arc(0.42, 0.5, 0.42, 0.5, -50, -310)]),
    "D": (0.7, [[(0.28, 0), (0, 0), (0, 1), (0.28, 1)] + arc(0.28, 0.5, 0.42, 0.5, 90, -90)]),
    "E": (0.56, [[(0.56, 0), (0, 0), (0, 1), (0.56, 1)], [(0, 0.5), (0.46, 0.5)]]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "L": (0.54, [[(0, 0), (0, 1), (0.54, 1)]]),
    "M": (0.86, [[(0, 1), (0, 0), (0.43, 0.62), (0.86, 0), (0.86, 1)]]),
    "N": (0.7, [[(0, 1), (0, 0), (0.7, 1), (0.7, 0)]]),
    "O": (0.8, [arc(0.4, 0.5, 0.4, 0.5, 0, 360, 28)]),
    "P": (0.62, [[(0, 1), (0, 0), (0.34, 0)] + arc(0.34, 0.27, 0.28, 0.27, -90, 90) + [(0, 0.54)]]),
    "R": (
        0.64,
        [[(0, 1), (0, 0), (0.34, 0)] + arc(0.34, 0.27, 0.28, 0.27, -90, 90) + [(0, 0.54)], [(0.3, 0.54), (0.64, 1)]],
    ),
    "S": (0.62, [arc(0.31, 0.26, 0.31, 0.26, -25, -270) + arc(0.31, 0.76, 0.31, 0.24, -90, 155)]),
    "T": (0.7, [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]]),
    "W": (1.04, [[(0, 0), (0.24, 1), (0.52, 0.32), (0.8, 1), (1.04, 0)]]),
    "X": (0.68, [[(0, 0), (0.68, 1)], [(0.68, 0), (0, 1)]]),
}


def text_width(text, height, spacing):
    return sum(GLYPHS[ch][0] * height for ch in text) + spacing * (len(text) - 1)


def text_shape(text, centre_x, top, height, radius, spacing):
    """The letters of text as one shape, centred on centre_x."""
    x = centre_x - text_width(text, height, spacing) / 2
    paths = []
    for ch in text:
        width, glyph = GLYPHS[ch]
        paths += [[(x + gx * height, top + gy * height) for gx, gy in path] for path in glyph]
        x += width * height + spacing
    return strokes(paths, radius)


# A 5 x 7 pixel font for the tiny player tags.
PIXEL_GLYPHS = {
    "1": ("..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."),
    "2": (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "P": ("####.", "#...#", "#...#", "####.", "#....", "#....", "#...."),
}


def paint_pixel_text(canvas, text, left, top, colour):
    for n, ch in enumerate(text):
        for row, bits in enumerate(PIXEL_GLYPHS[ch]):
            for column, bit in enumerate(bits):
                if bit == "#":
                    x, y = left + 6 * n + column, top + row
                    canvas.blend(y * canvas.width + x, colour, 1.0)
