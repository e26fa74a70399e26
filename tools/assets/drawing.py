"""Shapes and painting on straight-alpha RGBA pixel buffers.

Shapes are described by signed distance functions (negative inside). A pixel's
coverage of a shape follows from the distance of the pixel centre to the edge,
which gives smooth, anti-aliased edges without supersampling.
"""

import collections
import math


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
