#!/usr/bin/env python3
"""Draws Tamadrop's match-screen artwork and synthesizes its sound effects.

Writes six PNG images and eight WAV sounds into data/ (or --out DIR), and the
application icon in the usual sizes into its icons/ folder, laid out as the
hicolor icon theme is (icons/NxN/apps/tamadrop.png). Only the
standard library is used and the little noise there is comes from a fixed-seed
generator, so every run writes the same bytes. tests/assets compares the
committed files in data/ with a fresh run: after changing this script, run it
and commit data/ with it.

Shapes are described by signed distance functions (negative inside). A pixel's
coverage of a shape follows from the distance of the pixel centre to the edge,
which gives smooth, anti-aliased edges without supersampling.
"""

import argparse
import collections
import io
import math
import os
import struct
import wave
import zlib

DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

# The match screen the artwork is fitted to (pixels, x to the right, y down).
SCREEN_W, SCREEN_H = 640, 480
CELL = 30
FIELD_LEFTS = (50, 410)
FIELD_W = 6 * CELL
FIELD_TOP, FIELD_BOTTOM = 60, 450
SPAWN_TOP = 30  # a steered pair's child can stand in the row above the field
BAND_BOTTOM = 58  # names, counters and ojama notices are written on this band
DEATH_CELL = (3, 12)
NEXT_WINDOW = (254, 114, 386, 216)
SCORE_PLATE = (244, 390, 396, 456)
RAIL = 9  # width of the rails around a field
BOTTOM_BAND_TOP = 462

# Areas where the frame must stay fully transparent: it is drawn over the
# fields, the steered and next pairs (x 260-380, y 120-210) and the scores
# (written from (260, 400) and (290, 430)).
FRAME_OPENINGS = (
    (50, SPAWN_TOP, 230, FIELD_BOTTOM),
    (410, SPAWN_TOP, 590, FIELD_BOTTOM),
    NEXT_WINDOW,
    SCORE_PLATE,
)

RESULT_W, RESULT_H = 180, 120

# --- Pictures ---------------------------------------------------------------


class Canvas:
    """A straight-alpha RGBA picture: colour channels 0..255, alpha 0..1."""

    def __init__(self, width, height, colour=(0, 0, 0), alpha=0.0):
        self.width = width
        self.height = height
        count = width * height
        self.red = [float(colour[0])] * count
        self.green = [float(colour[1])] * count
        self.blue = [float(colour[2])] * count
        self.alpha = [float(alpha)] * count

    def blend(self, index, colour, alpha):
        """Composites colour with opacity alpha over the pixel at index."""
        if alpha >= 1.0:
            self.red[index], self.green[index], self.blue[index] = colour[0], colour[1], colour[2]
            self.alpha[index] = 1.0
            return
        below = self.alpha[index] * (1.0 - alpha)
        total = alpha + below
        if total <= 0.0:
            return
        self.red[index] = (colour[0] * alpha + self.red[index] * below) / total
        self.green[index] = (colour[1] * alpha + self.green[index] * below) / total
        self.blue[index] = (colour[2] * alpha + self.blue[index] * below) / total
        self.alpha[index] = total


Shape = collections.namedtuple("Shape", "distance box")


def circle(cx, cy, radius):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - radius, (cx - radius, cy - radius, cx + radius, cy + radius))


def ellipse(cx, cy, rx, ry):
    """Approximate distance, close enough for the gentle ellipses used here."""
    scale = min(rx, ry)
    return Shape(
        lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * scale, (cx - rx, cy - ry, cx + rx, cy + ry)
    )


def rect(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    half_w, half_h = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        qx = abs(x - cx) - half_w
        qy = abs(y - cy) - half_h
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    return Shape(distance, (x0, y0, x1, y1))


def _points_box(points, margin):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin)


def strokes(paths, radius):
    """Round-capped lines of half-width radius along each polyline."""
    segments = []
    for path in paths:
        for (ax, ay), (bx, by) in zip(path, path[1:]):
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            segments.append((ax, ay, dx, dy, 1.0 / length2 if length2 else 0.0))

    def distance(x, y):
        best = math.inf
        for ax, ay, dx, dy, inverse in segments:
            px, py = x - ax, y - ay
            t = (px * dx + py * dy) * inverse
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            d = math.hypot(px - t * dx, py - t * dy)
            if d < best:
                best = d
        return best - radius

    return Shape(distance, _points_box([p for path in paths for p in path], radius))


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        best = math.inf
        inside = False
        for (ax, ay), (bx, by) in edges:
            dx, dy = bx - ax, by - ay
            px, py = x - ax, y - ay
            t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(px - t * dx, py - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -best if inside else best

    return Shape(distance, _points_box(points, 0.0))


def regular_points(cx, cy, radius, corners, start_degrees=-90.0):
    step = 2 * math.pi / corners
    start = math.radians(start_degrees)
    angles = [start + i * step for i in range(corners)]
    return [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in angles]


def star_points(cx, cy, outer, inner, tips):
    points = []
    for i in range(2 * tips):
        angle = -math.pi / 2 + i * math.pi / tips
        radius = outer if i % 2 == 0 else inner
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def union(*shapes):
    boxes = [s.box for s in shapes]
    return Shape(
        lambda x, y: min(s.distance(x, y) for s in shapes),
        (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)),
    )


def subtract(shape, cut):
    return Shape(lambda x, y: max(shape.distance(x, y), -cut.distance(x, y)), shape.box)


def intersect(shape, other):
    a, b = shape.box, other.box
    return Shape(
        lambda x, y: max(shape.distance(x, y), other.distance(x, y)),
        (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])),
    )


def grow(shape, amount):
    x0, y0, x1, y1 = shape.box
    return Shape(lambda x, y: shape.distance(x, y) - amount, (x0 - amount, y0 - amount, x1 + amount, y1 + amount))


def outline(shape, width):
    """A line of the given width centred on the shape's edge."""
    return grow(Shape(lambda x, y: abs(shape.distance(x, y)), shape.box), width / 2)


def inner_glow(shape, depth):
    """Inside the shape, fading from its edge inwards over depth pixels.

    Paint it with softness=depth; the outside distance is scaled by depth so
    that the outer edge stays a plain anti-aliased edge.
    """

    def distance(x, y):
        d = shape.distance(x, y)
        return d * depth if d > 0 else -d - depth / 2

    return Shape(distance, shape.box)


def half_plane(nx, ny, offset):
    """The side of the line nx*x + ny*y = offset where nx*x + ny*y < offset."""
    length = math.hypot(nx, ny)
    return Shape(lambda x, y: (nx * x + ny * y - offset) / length, (-1e9, -1e9, 1e9, 1e9))


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def ramp(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def vertical(stops):
    return lambda x, y: ramp(stops, y)


def radial(cx, cy, stops):
    return lambda x, y: ramp(stops, math.hypot(x - cx, y - cy))


def paint(canvas, shape, colour, alpha=1.0, softness=1.0):
    """Fills shape with colour (an RGB tuple or a function of x and y).

    The edge ramps over `softness` pixels centred on the outline: 1 gives an
    anti-aliased edge, larger values give glows and soft shadows.
    """
    x0, y0, x1, y1 = shape.box
    left = max(0, int(math.floor(x0 - softness)))
    top = max(0, int(math.floor(y0 - softness)))
    right = min(canvas.width, int(math.ceil(x1 + softness)) + 1)
    bottom = min(canvas.height, int(math.ceil(y1 + softness)) + 1)
    distance = shape.distance
    shade = colour if callable(colour) else None
    for y in range(top, bottom):
        py = y + 0.5
        row = y * canvas.width
        for x in range(left, right):
            px = x + 0.5
            coverage = 0.5 - distance(px, py) / softness
            if coverage <= 0.0:
                continue
            if coverage > 1.0:
                coverage = 1.0
            canvas.blend(row + x, shade(px, py) if shade else colour, coverage * alpha)


class Noise:
    """A fixed-seed generator (64-bit LCG), so that every run draws the same."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, low=0.0, high=1.0):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return low + (high - low) * (self.state >> 11) / float(1 << 53)


# --- Lettering ----------------------------------------------------------------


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


# --- Zeru and ojama -----------------------------------------------------------

ZeruStyle = collections.namedtuple("ZeruStyle", "light body shade rim mark_colour mark")

# Four colours that differ in lightness as well as hue, each with its own mark.
ZERU_STYLES = (
    ZeruStyle((255, 170, 150), (238, 62, 60), (170, 26, 40), (92, 8, 26), (255, 246, 242), "ring"),
    ZeruStyle((190, 250, 160), (78, 196, 88), (30, 134, 62), (10, 66, 34), (250, 255, 244), "triangle"),
    ZeruStyle((128, 168, 252), (40, 78, 208), (22, 38, 128), (8, 14, 64), (240, 246, 255), "diamond"),
    ZeruStyle((255, 252, 196), (252, 212, 52), (216, 152, 16), (120, 72, 4), (132, 76, 0), "star"),
)
SPARE_STYLE = ZeruStyle((250, 252, 255), (196, 204, 222), (128, 136, 160), (62, 66, 86), None, None)

STONE = ((236, 238, 242), (184, 188, 198), (118, 122, 136), (58, 60, 72))  # light, mid, dark, outline
DARK_STONE = ((150, 150, 168), (96, 94, 112), (52, 48, 64), (24, 20, 30))


def mark_shape(kind, cx, cy, scale):
    s = scale
    if kind == "ring":
        return outline(circle(cx, cy, 4.3 * s), 2.5 * s)
    if kind == "triangle":
        return grow(polygon(regular_points(cx, cy + 1.0 * s, 4.9 * s, 3)), 0.9 * s)
    if kind == "diamond":
        return grow(polygon(regular_points(cx, cy, 5.0 * s, 4)), 0.8 * s)
    return grow(polygon(star_points(cx, cy + 0.3 * s, 6.4 * s, 2.7 * s, 5)), 0.35 * s)


def draw_zeru(canvas, cx, cy, style, scale=1.0):
    """A round, glossy Zeru of about 27 pixels (at scale 1) centred at (cx, cy)."""
    s = scale
    paint(canvas, ellipse(cx, cy + 12.0 * s, 10.5 * s, 2.4 * s), (0, 0, 0), alpha=0.35, softness=2.5 * s)
    body = ellipse(cx, cy, 13.6 * s, 13.1 * s)
    paint(canvas, body, style.rim)
    glow_x, glow_y = cx - 4.0 * s, cy - 5.0 * s
    inner = grow(body, -1.2 * s)
    paint(canvas, inner, radial(glow_x, glow_y, ((0, style.light), (7.5 * s, style.body), (19 * s, style.shade))))
    reflected = subtract(inner, ellipse(cx, cy - 2.2 * s, 13.2 * s, 12.4 * s))
    paint(canvas, reflected, style.light, alpha=0.45)
    if style.mark:
        mark = mark_shape(style.mark, cx, cy + 0.8 * s, s)
        shadow = Shape(lambda x, y: mark.distance(x, y - 0.9 * s), mark.box)
        paint(canvas, grow(shadow, 0.3 * s), style.rim, alpha=0.45)
        paint(canvas, mark, style.mark_colour, alpha=0.95)
    paint(canvas, ellipse(cx - 4.6 * s, cy - 6.4 * s, 4.6 * s, 2.7 * s), (255, 255, 255), alpha=0.8, softness=1.6 * s)
    paint(canvas, circle(cx - 8.3 * s, cy - 2.2 * s, 1.1 * s), (255, 255, 255), alpha=0.55)


def stone_points(cx, cy, radius):
    """An angular, uneven outline, so that a stone never reads as a round Zeru."""
    reach = (1.0, 0.84, 0.98, 0.88, 1.0, 0.82, 0.96, 0.9)
    step = 2 * math.pi / len(reach)
    return [
        (cx + radius * r * math.cos(-1.9 + i * step), cy + radius * r * math.sin(-1.9 + i * step))
        for i, r in enumerate(reach)
    ]


def draw_stone(canvas, cx, cy, radius, palette, crack_colour=None):
    """A faceted stone with cracks; crack_colour makes the cracks glow."""
    light, mid, dark, edge = palette
    width = max(0.9, radius * 0.09)
    body = polygon(stone_points(cx, cy, radius))
    paint(canvas, ellipse(cx, cy + radius * 0.86, radius * 0.8, radius * 0.18), (0, 0, 0), alpha=0.3, softness=2)
    paint(canvas, grow(body, width), edge)
    paint(canvas, body, lambda x, y: ramp(((-radius, light), (0, mid), (radius, dark)), (x - cx + y - cy) * 0.72))
    paint(canvas, intersect(body, half_plane(1, 1, cx + cy - radius * 0.35)), (255, 255, 255), alpha=0.28)
    paint(canvas, intersect(body, half_plane(-1, -0.4, -(cx + 0.4 * cy) - radius * 0.45)), (0, 0, 0), alpha=0.18)
    cracks = [
        [(-0.12, -1.0), (-0.02, -0.58), (-0.24, -0.22), (0.06, 0.12), (-0.04, 0.5)],
        [(0.06, 0.12), (0.42, 0.2), (0.58, 0.52)],
        [(-0.24, -0.22), (-0.56, -0.1)],
    ]
    paths = [[(cx + px * radius, cy + py * radius) for px, py in crack] for crack in cracks]
    crack_shape = intersect(strokes(paths, width * 0.6), grow(body, -width * 0.6))
    if crack_colour:
        paint(canvas, crack_shape, crack_colour, alpha=0.7, softness=radius * 0.35)
        paint(canvas, crack_shape, mix(crack_colour, (255, 255, 210), 0.6))
    else:
        lit = Shape(lambda x, y: crack_shape.distance(x - 0.7, y - 0.7), crack_shape.box)
        paint(canvas, lit, (255, 255, 255), alpha=0.45)
        paint(canvas, crack_shape, edge, alpha=0.85)
    paint(canvas, ellipse(cx - radius * 0.38, cy - radius * 0.46, radius * 0.26, radius * 0.14), (255, 255, 255), 0.6)


def draw_ghost(canvas, cx, cy, radius):
    """A faint dashed ring: a neutral spare picture."""
    ring = outline(circle(cx, cy, radius), 1.6)
    dashes = Shape(lambda x, y: math.sin(math.atan2(y - cy, x - cx) * 8) * -2.0, ring.box)
    paint(canvas, intersect(ring, dashes), (220, 226, 240), alpha=0.7)


def make_zeru_sheet():
    """Cells 0-3 the four colours, 4 a plain spare, 5 ojama, 6 a spare ring."""
    canvas = Canvas(7 * CELL, CELL)
    for n, style in enumerate(ZERU_STYLES):
        draw_zeru(canvas, n * CELL + 15, 15.0, style)
    draw_zeru(canvas, 4 * CELL + 15, 15.0, SPARE_STYLE)
    draw_stone(canvas, 5 * CELL + 15, 15.0, 13.0, STONE)
    draw_ghost(canvas, 6 * CELL + 15, 15.0, 11.5)
    return canvas


GOLD = ((255, 246, 170), (250, 196, 50), (196, 120, 10), (92, 50, 6))


def draw_gold_star(canvas, cx, cy, outer):
    star = polygon(star_points(cx, cy, outer, outer * 0.46, 5))
    paint(canvas, grow(star, 1.1), GOLD[3])
    paint(canvas, star, vertical(((cy - outer, GOLD[0]), (cy, GOLD[1]), (cy + outer, GOLD[2]))))
    paint(canvas, intersect(star, half_plane(1, 0, cx)), (255, 255, 255), alpha=0.25)
    paint(canvas, ellipse(cx - 1.6, cy - 3.2, 1.6, 2.6), (255, 255, 255), alpha=0.8)


def draw_crown(canvas, left, top):
    points = [(2.5, 9), (7.5, 14), (12, 5.5), (16.5, 14), (21.5, 9), (20, 20), (4, 20)]
    crown = polygon([(left + x, top + y) for x, y in points])
    paint(canvas, grow(crown, 1.1), GOLD[3])
    paint(canvas, crown, vertical(((top + 5, GOLD[0]), (top + 13, GOLD[1]), (top + 20, GOLD[2]))))
    band = rect(left + 3.5, top + 16, left + 20.5, top + 20)
    paint(canvas, band, GOLD[2])
    for x, y, r in ((2.5, 8.2, 1.9), (12, 4.7, 2.1), (21.5, 8.2, 1.9)):
        paint(canvas, circle(left + x, top + y, r + 0.9), GOLD[3])
        paint(canvas, circle(left + x, top + y, r), GOLD[0])
    for x, style in zip((7.5, 12, 16.5), ZERU_STYLES):
        colour = style.body
        paint(canvas, circle(left + x, top + 18, 1.6), colour)
        paint(canvas, circle(left + x - 0.5, top + 17.4, 0.55), (255, 255, 255), alpha=0.8)


def make_ojama_sheet():
    """Notice icons from 1 ojama (cell 0) to 400 ojama (cell 5), cell 6 spare."""
    size = 24
    canvas = Canvas(7 * size, size)
    draw_stone(canvas, 12, 14.5, 5.5, STONE)
    draw_stone(canvas, size + 12, 13.5, 8.0, STONE)
    draw_stone(canvas, 2 * size + 12, 12.5, 10.2, STONE)
    draw_stone(canvas, 3 * size + 12, 12.5, 10.6, DARK_STONE, crack_colour=(255, 120, 30))
    draw_gold_star(canvas, 4 * size + 12, 12.8, 11.2)
    draw_crown(canvas, 5 * size, 0)
    draw_ghost(canvas, 6 * size + 12, 12, 9)
    return canvas


# --- Match screen -------------------------------------------------------------

SKY = ((0, (14, 16, 38)), (150, (30, 36, 78)), (300, (70, 62, 118)), (360, (110, 84, 128)), (480, (60, 50, 96)))
IVORY = (246, 238, 220)
BRASS = ((250, 226, 160), (206, 164, 86), (130, 94, 40))


def hills(canvas, base, waves, colour_top, colour_bottom):
    heights = [base + sum(a * math.sin(x * f + p) for a, f, p in waves) for x in range(canvas.width + 1)]
    land = Shape(lambda x, y: heights[int(x)] - y, (0, min(heights), canvas.width, canvas.height))
    paint(canvas, land, vertical(((min(heights), colour_top), (canvas.height, colour_bottom))))


def draw_well(canvas, left):
    """The dark, slightly see-through well of one field with its spawn row."""
    well = rect(left, SPAWN_TOP, left + FIELD_W, FIELD_BOTTOM)
    paint(canvas, well, (6, 8, 22), alpha=0.74)
    paint(canvas, rect(left, SPAWN_TOP, left + FIELD_W, FIELD_TOP), (4, 4, 14), alpha=0.45)
    for column in range(0, 6, 2):
        x = left + column * CELL
        paint(canvas, rect(x, FIELD_TOP, x + CELL, FIELD_BOTTOM), (150, 170, 255), alpha=0.035)
    for column in range(1, 6):
        for row in range(1, 13):
            x, y = left + column * CELL, FIELD_TOP + row * CELL
            paint(canvas, circle(x, y, 1.0), (170, 190, 255), alpha=0.22)
    for x in range(left + 2, left + FIELD_W - 2, 10):
        paint(canvas, rect(x, FIELD_TOP - 1, x + 5, FIELD_TOP), (200, 210, 255), alpha=0.3)
    column, row = DEATH_CELL
    x, y = left + CELL * (column - 1), CELL * (15 - row)
    cross = strokes([[(x + 9, y + 9), (x + 21, y + 21)], [(x + 21, y + 9), (x + 9, y + 21)]], 1.4)
    paint(canvas, cross, (255, 96, 120), alpha=0.45)
    paint(canvas, inner_glow(well, 14), (0, 0, 0), alpha=0.5, softness=14)


def draw_label(canvas, text, centre_x, top, height, colour, shadow=(8, 8, 24)):
    radius = max(1.0, height * 0.1)
    spacing = height * 0.28
    lettering = text_shape(text, centre_x, top, height, radius, spacing)
    shifted = text_shape(text, centre_x + 1, top + 1.2, height, radius + 0.6, spacing)
    paint(canvas, shifted, shadow, alpha=0.7)
    paint(canvas, lettering, colour)


def make_background():
    canvas = Canvas(SCREEN_W, SCREEN_H, alpha=1.0)
    sky = vertical(SKY)
    for y in range(SCREEN_H):
        colour = sky(0, y + 0.5)
        for x in range(SCREEN_W):
            canvas.blend(y * SCREEN_W + x, colour, 1.0)
    noise = Noise(20261213)
    for _ in range(90):
        x, y = noise.uniform(0, SCREEN_W), noise.uniform(40, 320)
        radius, brightness = noise.uniform(0.5, 1.3), noise.uniform(0.25, 0.85)
        paint(canvas, circle(x, y, radius), (236, 236, 255), alpha=brightness * (1 - y / 400))
    moon_x, moon_y = 320, 322
    paint(canvas, circle(moon_x, moon_y, 40), (255, 236, 200), alpha=0.28, softness=70)
    moon_light = radial(moon_x - 8, moon_y - 10, ((0, (255, 250, 236)), (40, (226, 214, 196))))
    paint(canvas, circle(moon_x, moon_y, 30), moon_light)
    for dx, dy, r in ((-9, 4, 5), (8, -8, 3.5), (12, 9, 4)):
        paint(canvas, circle(moon_x + dx, moon_y + dy, r), (190, 178, 166), alpha=0.35)
    hills(canvas, 338, ((10, 0.011, 0.4), (6, 0.027, 2.1)), (86, 74, 128), (66, 58, 104))
    hills(canvas, 372, ((9, 0.016, 1.3), (5, 0.041, 0.2)), (54, 48, 94), (40, 36, 76))
    hills(canvas, 410, ((7, 0.021, 2.6), (4, 0.052, 1.0)), (32, 30, 62), (20, 18, 42))
    for left in FIELD_LEFTS:
        draw_well(canvas, left)

    draw_label(canvas, "NEXT", 320, 93, 11, IVORY)
    window = rect(*NEXT_WINDOW)
    paint(canvas, window, (8, 10, 26), alpha=0.82)
    paint(canvas, inner_glow(window, 8), (0, 0, 0), alpha=0.5, softness=8)
    paint(canvas, rect(319.5, 120, 320.5, 210), (170, 190, 255), alpha=0.18)

    draw_label(canvas, "TAMADROP", 320, 236, 15, IVORY)
    for n, style in enumerate(ZERU_STYLES):
        draw_zeru(canvas, 284 + 24 * n, 274, style, scale=0.62)

    draw_label(canvas, "SCORE", 320, 373, 10, IVORY)
    plate = rect(*SCORE_PLATE)
    paint(canvas, plate, vertical(((SCORE_PLATE[1], (250, 245, 232)), (SCORE_PLATE[3], (222, 212, 194)))))
    paint(canvas, rect(SCORE_PLATE[0] + 6, 423, SCORE_PLATE[2] - 6, 424), (150, 136, 116), alpha=0.5)
    for text, left, top, colour in (("1P", 245, 402, (212, 58, 72)), ("2P", 275, 432, (52, 92, 204))):
        paint(canvas, rect(left, top, left + 14, top + 11, radius=3), colour)
        paint_pixel_text(canvas, text, left + 2, top + 2, (255, 255, 255))
    return canvas


def brass(top, bottom):
    return vertical(((top, BRASS[0]), ((top + bottom) / 2, BRASS[1]), (bottom, BRASS[2])))


def draw_rail(canvas, left):
    """Posts on both sides and a bar below; open at the top, where the names are written on the dark band."""
    opening = rect(left, SPAWN_TOP, left + FIELD_W, FIELD_BOTTOM)
    outer = rect(left - RAIL, SPAWN_TOP - 8, left + FIELD_W + RAIL, FIELD_BOTTOM + 12, radius=RAIL)
    rail = subtract(outer, rect(left, 0, left + FIELD_W, FIELD_BOTTOM))
    paint(canvas, rail, (0, 0, 0), alpha=0.5, softness=6)
    paint(canvas, rail, vertical(((SPAWN_TOP, (86, 94, 138)), (FIELD_BOTTOM, (44, 48, 82)))))
    paint(canvas, intersect(outline(outer, 2.0), rail), (150, 160, 210), alpha=0.7)
    inlay = intersect(outline(grow(opening, 4.5), 1.5), rail)
    paint(canvas, inlay, brass(SPAWN_TOP, FIELD_BOTTOM))
    paint(canvas, intersect(outline(opening, 2.0), rail), (6, 6, 16), alpha=0.8)
    for y in (SPAWN_TOP - 3, FIELD_BOTTOM + 6):
        for x in (left - RAIL / 2, left + FIELD_W + RAIL / 2):
            paint(canvas, circle(x, y, 2.2), brass(y - 2.2, y + 2.2))


def make_frame():
    canvas = Canvas(SCREEN_W, SCREEN_H)
    openings = union(*(rect(left, SPAWN_TOP, left + FIELD_W, FIELD_BOTTOM) for left in FIELD_LEFTS))
    dark, lighter = (10, 10, 26), (22, 22, 48)
    paint(canvas, subtract(rect(0, 0, SCREEN_W, BAND_BOTTOM), openings), vertical(((0, dark), (BAND_BOTTOM, lighter))))
    line = subtract(rect(0, BAND_BOTTOM - 2, SCREEN_W, BAND_BOTTOM), openings)
    paint(canvas, line, brass(BAND_BOTTOM - 2, BAND_BOTTOM))
    paint(canvas, rect(0, BAND_BOTTOM, SCREEN_W, BAND_BOTTOM + 6), (0, 0, 0), alpha=0.25, softness=5)
    bottom_band = rect(0, BOTTOM_BAND_TOP, SCREEN_W, SCREEN_H)
    paint(canvas, bottom_band, vertical(((BOTTOM_BAND_TOP, lighter), (SCREEN_H, dark))))
    paint(canvas, rect(0, BOTTOM_BAND_TOP, SCREEN_W, BOTTOM_BAND_TOP + 2), brass(BOTTOM_BAND_TOP, BOTTOM_BAND_TOP + 2))
    for left in FIELD_LEFTS:
        draw_rail(canvas, left)

    window_x0, window_y0, window_x1, window_y1 = NEXT_WINDOW
    window = rect(*NEXT_WINDOW)
    border = subtract(rect(window_x0 - 4, window_y0 - 4, window_x1 + 4, window_y1 + 4, radius=9), window)
    paint(canvas, border, (0, 0, 0), alpha=0.45, softness=5)
    paint(canvas, border, brass(window_y0 - 4, window_y1 + 4))
    paint(canvas, intersect(outline(window, 1.0), border), (60, 40, 16), alpha=0.8)
    plate_x0, plate_y0, plate_x1, plate_y1 = SCORE_PLATE
    plate = rect(*SCORE_PLATE)
    rim = subtract(rect(plate_x0 - 3, plate_y0 - 3, plate_x1 + 3, plate_y1 + 3, radius=8), plate)
    paint(canvas, rim, (0, 0, 0), alpha=0.45, softness=5)
    paint(canvas, rim, brass(plate_y0 - 3, plate_y1 + 3))
    clear_openings(canvas)
    return canvas


def clear_openings(frame):
    """Cuts the openings clean, soft shadows included."""
    for x0, y0, x1, y1 in FRAME_OPENINGS:
        for y in range(y0, y1):
            for x in range(x0, x1):
                frame.alpha[y * frame.width + x] = 0.0


def draw_result_word(canvas, text, height, fill, edge, glow):
    top = (RESULT_H - height) / 2
    radius = height * 0.1
    spacing = height * 0.22
    letters = text_shape(text, RESULT_W / 2, top, height, radius, spacing)
    paint(canvas, grow(letters, radius * 1.4), glow, alpha=0.55, softness=height * 0.35)
    paint(canvas, grow(letters, radius * 0.8), edge)
    paint(canvas, letters, vertical(((top, fill[0]), (top + height * 0.5, fill[1]), (top + height, fill[2]))))
    shine = text_shape(text, RESULT_W / 2 - radius * 0.3, top - radius * 0.35, height, radius * 0.35, spacing)
    paint(canvas, intersect(shine, grow(letters, -radius * 0.35)), (255, 255, 255), alpha=0.55)


def sparkle(canvas, cx, cy, size, colour):
    arms = polygon(star_points(cx, cy, size, size * 0.22, 4))
    paint(canvas, arms, colour, alpha=0.9)
    paint(canvas, circle(cx, cy, size * 0.3), colour, alpha=0.5, softness=size * 0.8)


def make_win():
    canvas = Canvas(RESULT_W, RESULT_H)
    draw_result_word(canvas, "WIN", 62, GOLD[:3], (70, 36, 6), (255, 200, 80))
    for x, y, size in ((18, 24, 9), (160, 20, 7), (166, 98, 10), (26, 100, 6), (92, 12, 5)):
        sparkle(canvas, x, y, size, (255, 248, 214))
    return canvas


def make_lose():
    canvas = Canvas(RESULT_W, RESULT_H)
    steel = ((232, 238, 252), (160, 176, 214), (104, 116, 160))
    draw_result_word(canvas, "LOSE", 48, steel, (16, 20, 44), (30, 40, 90))
    return canvas


def encode_png(canvas, opaque=False, dither=False):
    """PNG bytes of canvas: RGB when opaque, else RGBA; no time or text chunks."""
    bayer = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
    rows = []
    for y in range(canvas.height):
        row = bytearray()
        for x in range(canvas.width):
            i = y * canvas.width + x
            offset = (bayer[y & 3][x & 3] + 0.5) / 16 if dither else 0.5
            rgb = [max(0, min(255, int(c + offset))) for c in (canvas.red[i], canvas.green[i], canvas.blue[i])]
            if opaque:
                row += bytes(rgb)
                continue
            alpha = max(0, min(255, int(canvas.alpha[i] * 255 + 0.5)))
            row += bytes(rgb + [alpha]) if alpha else b"\0\0\0\0"
        rows.append(bytes(row))
    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2 if opaque else 6, 0, 0, 0)
    data = zlib.compress(filter_rows(rows, 3 if opaque else 4), 9)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b"")


def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


def filter_rows(rows, pixel_bytes):
    """Picks per row the PNG filter with the smallest sum of signed bytes."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        left = bytes(pixel_bytes) + row[:-pixel_bytes]
        upper_left = bytes(pixel_bytes) + previous[:-pixel_bytes]
        paeth = bytearray()
        for a, b, c, value in zip(left, previous, upper_left, row):
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
            paeth.append((value - predictor) & 255)
        candidates = (
            (0, row),
            (1, bytes((v - a) & 255 for v, a in zip(row, left))),
            (2, bytes((v - b) & 255 for v, b in zip(row, previous))),
            (4, bytes(paeth)),
        )
        kind, best = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(kind)
        out += best
        previous = row
    return bytes(out)


# --- Sounds -------------------------------------------------------------------

RATE = 22050
BRIGHT = ((1, 1.0), (2, 0.38), (3, 0.2), (4, 0.1), (5, 0.05))
MELLOW = ((1, 1.0), (2, 0.18), (3, 0.05))
BELL = ((1, 1.0), (2, 0.32), (3, 0.12), (5.4, 0.05))


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add_tone(buffer, start, length, frequency, decay, partials=MELLOW, glide_to=None, attack=0.004, level=1.0):
    """A tone dying away exponentially (time constant decay s), optionally gliding in pitch.

    Partials near or above the Nyquist frequency are left out, and the last
    10 ms fade out so that a note never ends with a click.
    """
    first = int(start * RATE)
    count = min(int(length * RATE), len(buffer) - first)
    release = 0.01 * RATE
    top = max(frequency, glide_to or frequency)
    audible = [(k, w) for k, w in partials if k * top < 0.45 * RATE]
    phase = 0.0
    for n in range(count):
        t = n / RATE
        f = frequency if glide_to is None else frequency * (glide_to / frequency) ** (t / length)
        phase += 2 * math.pi * f / RATE
        envelope = min(1.0, t / attack, (count - n) / release) * math.exp(-t / decay)
        buffer[first + n] += level * envelope * sum(w * math.sin(k * phase) for k, w in audible)


def add_noise(buffer, start, length, decay, smoothing, level, seed):
    """A burst of low-passed noise; smoothing near 1 makes it duller."""
    noise = Noise(seed)
    first = int(start * RATE)
    value = 0.0
    for n in range(min(int(length * RATE), len(buffer) - first)):
        value = smoothing * value + (1 - smoothing) * noise.uniform(-1, 1)
        buffer[first + n] += level * value * math.exp(-n / RATE / decay)


def finish(buffer, peak):
    """Scales to the given peak and fades both ends to avoid clicks."""
    scale = peak / max(abs(v) for v in buffer)
    fade_in, fade_out = int(0.002 * RATE), int(0.01 * RATE)
    out = []
    for n, v in enumerate(buffer):
        gain = min(1.0, n / fade_in, (len(buffer) - 1 - n) / fade_out)
        out.append(v * scale * gain)
    return out


def arpeggio(buffer, notes, step, length, decay, partials):
    for n, midi in enumerate(notes):
        add_tone(buffer, n * step, length, note(midi), decay, partials)


def sound_move():
    buffer = silence(0.05)
    add_tone(buffer, 0, 0.05, 2100, 0.006, MELLOW)
    add_tone(buffer, 0, 0.05, 1050, 0.012, MELLOW, level=0.6)
    add_noise(buffer, 0, 0.02, 0.003, 0.5, 0.4, 11)
    return finish(buffer, 0.3)


def sound_rotate():
    buffer = silence(0.1)
    add_tone(buffer, 0, 0.1, 660, 0.05, ((1, 1.0), (2, 0.25)), glide_to=1480)
    return finish(buffer, 0.35)


def sound_notice():
    buffer = silence(0.34)
    add_tone(buffer, 0, 0.2, note(86), 0.07, BELL)
    add_tone(buffer, 0.1, 0.24, note(91), 0.09, BELL)
    return finish(buffer, 0.45)


def sound_drop():
    buffer = silence(0.24)
    add_tone(buffer, 0, 0.24, 150, 0.07, ((1, 1.0), (2, 0.3)), glide_to=46, attack=0.002)
    add_noise(buffer, 0, 0.06, 0.012, 0.85, 1.2, 23)
    return finish(buffer, 0.75)


def sound_match():
    buffer = silence(0.5)
    arpeggio(buffer, (79, 83, 86), 0.05, 0.16, 0.07, BELL)
    for midi in (91, 95, 98):
        add_tone(buffer, 0.15, 0.35, note(midi), 0.12, BELL, level=0.55)
    return finish(buffer, 0.5)


def sound_win():
    buffer = silence(1.15)
    arpeggio(buffer, (72, 76, 79, 84, 88), 0.09, 0.3, 0.12, BRIGHT)
    for midi in (84, 88, 91, 96):
        add_tone(buffer, 0.45, 0.7, note(midi), 0.3, BRIGHT, level=0.5)
    return finish(buffer, 0.6)


def sound_lose():
    buffer = silence(0.6)
    add_tone(buffer, 0, 0.2, note(76), 0.1, MELLOW)
    add_tone(buffer, 0.16, 0.2, note(72), 0.1, MELLOW)
    add_tone(buffer, 0.32, 0.28, note(69), 0.14, MELLOW, glide_to=note(69) * 0.97)
    return finish(buffer, 0.5)


def sound_draw():
    buffer = silence(0.45)
    add_tone(buffer, 0, 0.22, note(79), 0.09, ((1, 1.0), (3, 0.15)))
    add_tone(buffer, 0.18, 0.27, note(72), 0.11, ((1, 1.0), (3, 0.15)))
    return finish(buffer, 0.5)


def encode_wav(samples):
    """16-bit mono PCM WAV bytes."""
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack(f"<{len(samples)}h", *(round(v * 32767) for v in samples)))
    return data.getvalue()


# --- Application icon ---------------------------------------------------------

ICON_SIZES = (16, 32, 48, 64, 128, 256)


def make_icon(size):
    """A falling pair of Zeru on a tile of the night sky, drawn at its size.

    The shapes are laid out on a 64-unit tile and scaled, so that every size is
    drawn sharp instead of shrunk from a larger one.
    """
    s = size / 64
    canvas = Canvas(size, size)
    tile = rect(1.5 * s, 1.5 * s, 62.5 * s, 62.5 * s, radius=12 * s)
    paint(canvas, tile, brass(1.5 * s, 62.5 * s))
    face = grow(tile, -max(1.0, 2 * s))
    paint(canvas, face, vertical(((0, (30, 36, 78)), (44 * s, (70, 62, 118)), (64 * s, (110, 84, 128)))))
    paint(canvas, inner_glow(face, 8 * s), (0, 0, 0), alpha=0.45, softness=8 * s)
    draw_zeru(canvas, 32 * s, 20 * s, ZERU_STYLES[3], scale=0.9 * s)
    draw_zeru(canvas, 32 * s, 44 * s, ZERU_STYLES[0], scale=0.9 * s)
    return canvas


# --- Files --------------------------------------------------------------------

IMAGES = {
    "back.png": lambda: encode_png(make_background(), opaque=True, dither=True),
    "frame.png": lambda: encode_png(make_frame()),
    "zeru.png": lambda: encode_png(make_zeru_sheet()),
    "ojama.png": lambda: encode_png(make_ojama_sheet()),
    "win.png": lambda: encode_png(make_win()),
    "lose.png": lambda: encode_png(make_lose()),
}

ICONS = {f"icons/{n}x{n}/apps/tamadrop.png": (lambda n=n: encode_png(make_icon(n))) for n in ICON_SIZES}

SOUNDS = {
    "move.wav": sound_move,
    "rotate.wav": sound_rotate,
    "notice.wav": sound_notice,
    "drop.wav": sound_drop,
    "match.wav": sound_match,
    "win.wav": sound_win,
    "lose.wav": sound_lose,
    "draw.wav": sound_draw,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write into (default: the repository's data/)")
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    for name, make in {**IMAGES, **ICONS}.items():
        write(os.path.join(out, name), make())
    for name, make in SOUNDS.items():
        write(os.path.join(out, name), encode_wav(make()))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


if __name__ == "__main__":
    main()
