"""PNG encoding of a canvas: 8-bit RGB or RGBA, filtered row by row and deflated at level 9."""

import struct
import zlib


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
