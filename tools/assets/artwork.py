"""The pictures: the Zeru and ojama sheets, the match screen's background and
frame, the result words and the application icon, each as PNG bytes by file name.
"""

import collections
import math

from drawing import (
    Canvas,
    Shape,
    circle,
    ellipse,
    grow,
    half_plane,
    inner_glow,
    intersect,
    mix,
    outline,
    paint,
    polygon,
    radial,
    ramp,
    rect,
    regular_points,
    star_points,
    strokes,
    subtract,
    union,
    vertical,
)
from lettering import paint_pixel_text, text_shape
from noise import Noise
from png_writer import encode_png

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


# --- PNG files ----------------------------------------------------------------

IMAGES = {
    "back.png": lambda: encode_png(make_background(), opaque=True, dither=True),
    "frame.png": lambda: encode_png(make_frame()),
    "zeru.png": lambda: encode_png(make_zeru_sheet()),
    "ojama.png": lambda: encode_png(make_ojama_sheet()),
    "win.png": lambda: encode_png(make_win()),
    "lose.png": lambda: encode_png(make_lose()),
}

ICONS = {f"icons/{n}x{n}/apps/tamadrop.png": (lambda n=n: encode_png(make_icon(n))) for n in ICON_SIZES}
