#!/usr/bin/env python3
"""Draws the calculator's images and writes them as PNG (and the icon also as SVG).

  resources/icons/tallix.svg           application icon, scalable
  resources/icons/tallix_<N>.png       the same at N = 16, 22, 24, 32, 48, 64, 128, 256
  resources/icons/error.png            error-box icon, 32 x 32
  resources/pictures/about.png         about-box picture, 40 x 60
  resources/cursors/cursor_1.png       drag-bar cursor (move), 32 x 32, hotspot 15,15
  resources/cursors/cursor_2.png       minimize-panel cursor (arrow onto a bar), 32 x 32, hotspot 6,11

Shapes are filled by a small supersampling rasteriser, so the script needs only the
standard library (no SVG renderer): python3 tools/make_images.py [--out DIR]
The cursors are pixel art: a white figure from a table below, outlined in black.
"""

import importlib.util
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# ---- shapes -------------------------------------------------------------------------

class Rect:
    def __init__(self, x0, y0, x1, y1, colour, r=0.0):
        self.x0, self.y0, self.x1, self.y1, self.colour, self.r = x0, y0, x1, y1, colour, r

    def bounds(self):
        return self.x0, self.y0, self.x1, self.y1

    def inside(self, x, y):
        if not (self.x0 <= x < self.x1 and self.y0 <= y < self.y1):
            return False
        r = self.r
        if r <= 0:
            return True
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def svg(self):
        rx = f' rx="{self.r:g}"' if self.r else ""
        return (f'<rect x="{self.x0:g}" y="{self.y0:g}" width="{self.x1 - self.x0:g}" '
                f'height="{self.y1 - self.y0:g}"{rx} fill="{self.colour}"/>')


class Circle:
    def __init__(self, cx, cy, r, colour):
        self.cx, self.cy, self.r, self.colour = cx, cy, r, colour

    def bounds(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r

    def inside(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r * self.r

    def svg(self):
        return f'<circle cx="{self.cx:g}" cy="{self.cy:g}" r="{self.r:g}" fill="{self.colour}"/>'


class Polygon:
    def __init__(self, points, colour):
        self.points, self.colour = points, colour

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def inside(self, x, y):
        c = False
        pts = self.points
        for i in range(len(pts)):
            (x0, y0), (x1, y1) = pts[i], pts[i - 1]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                c = not c
        return c

    def svg(self):
        pts = " ".join(f"{x:g},{y:g}" for x, y in self.points)
        return f'<polygon points="{pts}" fill="{self.colour}"/>'


def snapped(shape, scale):
    """A rectangle moved to whole pixels at this scale, so small icons stay sharp."""
    if not isinstance(shape, Rect):
        return shape
    def snap(v):
        return math.floor(v * scale + 0.5) / scale
    # the corner moves to the grid and the size is rounded on its own, so equal shapes stay equal
    x0, y0 = snap(shape.x0), snap(shape.y0)
    w = max(1, math.floor((shape.x1 - shape.x0) * scale + 0.5)) / scale
    h = max(1, math.floor((shape.y1 - shape.y0) * scale + 0.5)) / scale
    return Rect(x0, y0, x0 + w, y0 + h, shape.colour, shape.r)


def rgba(colour):
    c = colour.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def render(shapes, width, height, scale, ss=8):
    """Paints the shapes (in design units, scaled by scale) over a transparent canvas."""
    px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]
    offsets = [(i + 0.5) / ss for i in range(ss)]
    for shape in shapes:
        x0, y0, x1, y1 = shape.bounds()
        r, g, b = rgba(shape.colour)
        for y in range(max(0, int(y0 * scale)), min(height, math.ceil(y1 * scale))):
            for x in range(max(0, int(x0 * scale)), min(width, math.ceil(x1 * scale))):
                hits = sum(1 for oy in offsets for ox in offsets
                           if shape.inside((x + ox) / scale, (y + oy) / scale))
                if hits:
                    a = hits / (ss * ss)
                    pr, pg, pb, pa = px[y][x]
                    na = a + pa * (1 - a)
                    px[y][x] = ((r * a + pr * pa * (1 - a)) / na, (g * a + pg * pa * (1 - a)) / na,
                                (b * a + pb * pa * (1 - a)) / na, na)
    return [[(round(r), round(g), round(b), round(a * 255)) for r, g, b, a in row] for row in px]


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_svg(path, shapes, width, height):
    body = "\n  ".join(s.svg() for s in shapes)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n  {body}\n</svg>\n')


# ---- the application icon (design grid 32 x 32) --------------------------------------
# A small calculator: slate body, black display with a yellow caret and a lime result,
# six keys of which the last, "=", is yellow. Edges lie on even units, so the icon is
# crisp at 16, 32, 48, 64, 128 and 256 pixels.

SLATE, GREY, YELLOW, LIME, BLACK, INK = "#2f3b4c", "#c9ced6", "#ffd400", "#00ff00", "#000000", "#1b222c"


def icon_shapes():
    shapes = [Rect(2, 2, 30, 30, SLATE, r=4),
              Rect(6, 6, 26, 14, BLACK),
              Rect(8, 8, 10, 12, YELLOW),   # caret
              Rect(14, 10, 24, 12, LIME)]   # result
    for row, y in enumerate((18, 24)):
        for col, x in enumerate((6, 14, 22)):
            last = row == 1 and col == 2
            shapes.append(Rect(x, y, x + 4, y + 4, YELLOW if last else GREY, r=0.5))
    # "=" on the yellow key
    shapes += [Rect(22.75, 25, 25.25, 25.5, INK), Rect(22.75, 26.5, 25.25, 27, INK)]
    return shapes


# ---- the error-box icon (32 x 32): a red disc with a white exclamation mark ------------

def error_shapes():
    return [Circle(16, 16, 14.5, "#c81e1e"),
            Circle(16, 16, 13, "#e03030"),
            Rect(14, 6, 18, 19, "#ffffff", r=1),
            Rect(14, 21, 18, 25, "#ffffff", r=1)]


# ---- the about-box picture (40 x 60): the calculator standing upright ------------------
# The display shows "1.23" in the P08 glyphs of tools/make_fonts.py.

def load_p08():
    found = importlib.util.spec_from_file_location("make_fonts", os.path.join(ROOT, "tools", "make_fonts.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod.parse_table(mod.P08_TABLE, 9)


def text_shapes(glyphs, text, x, y, colour):
    shapes = []
    for ch in text:
        cells = glyphs[ord(ch)]
        for r, row in enumerate(cells):
            for c, v in enumerate(row):
                if v == "#":
                    shapes.append(Rect(x + c, y + r, x + c + 1, y + r + 1, colour))
        x += len(cells[0]) + 1
    return shapes


KEY_SYMBOLS = {  # 5 x 5 operator marks drawn on the right-hand keys
    "x": ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "-": [".....", ".....", "#####", ".....", "....."],
    "+": ["..#..", "..#..", "#####", "..#..", "..#.."],
    "=": [".....", "#####", ".....", "#####", "....."],
}


def about_shapes():
    glyphs = load_p08()
    shapes = [Rect(0, 0, 40, 60, SLATE, r=4),
              Rect(4, 4, 36, 17, BLACK)]
    shapes += text_shapes(glyphs, "1.23", 13, 7, LIME)
    for row, y in enumerate((22, 31, 40, 49)):
        for col, x in enumerate((4, 15, 26)):
            symbol = "x-+="[row] if col == 2 else None
            shapes.append(Rect(x, y, x + 10, y + 7, YELLOW if symbol == "=" else GREY, r=1))
            if symbol:
                for r, line in enumerate(KEY_SYMBOLS[symbol]):
                    for c, v in enumerate(line):
                        if v == "#":
                            shapes.append(Rect(x + 3 + c, y + 1 + r, x + 4 + c, y + 2 + r, INK))
    return shapes


# ---- cursors: white figures, outlined in black by the script --------------------------

MOVE_CURSOR = """
.........#.........
........###........
.......#####.......
......#######......
.........#.........
.........#.........
...#.....#.....#...
..##.....#.....##..
.###.....#.....###.
###################
.###.....#.....###.
..##.....#.....##..
...#.....#.....#...
.........#.........
.........#.........
......#######......
.......#####.......
........###........
.........#.........
"""

MINIMIZE_CURSOR = """
....###....
....###....
....###....
....###....
....###....
....###....
.#########.
..#######..
...#####...
....###....
.....#.....
...........
###########
###########
"""


def cursor(table, at_x, at_y):
    """32 x 32 pixels: the table's figure in white with its top-left cell at (at_x, at_y)."""
    rows = [ln for ln in table.splitlines() if ln.strip()]
    white = {(at_x + c, at_y + r) for r, row in enumerate(rows) for c, v in enumerate(row) if v == "#"}
    black = {(x + dx, y + dy) for x, y in white for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - white
    return [[(255, 255, 255, 255) if (x, y) in white else (0, 0, 0, 255) if (x, y) in black
             else (0, 0, 0, 0) for x in range(32)] for y in range(32)]


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    res = sys.argv[2] if len(sys.argv) == 3 and sys.argv[1] == "--out" else os.path.join(ROOT, "resources")
    shapes = icon_shapes()
    write_svg(os.path.join(res, "icons", "tallix.svg"), shapes, 32, 32)
    for n in ICON_SIZES:
        # the "=" marks are thinner than a pixel below 64 px: leave them out there
        use = shapes if n >= 64 else shapes[:-2]
        use = [snapped(s, n / 32) for s in use]
        write_png(os.path.join(res, "icons", f"tallix_{n}.png"), render(use, n, n, n / 32, ss=8 if n <= 64 else 4))
    write_png(os.path.join(res, "icons", "error.png"), render(error_shapes(), 32, 32, 1))
    write_png(os.path.join(res, "pictures", "about.png"), render(about_shapes(), 40, 60, 1))
    # hotspots: the centre of the arrows; the tip of the arrow
    write_png(os.path.join(res, "cursors", "cursor_1.png"), cursor(MOVE_CURSOR, 6, 6))
    write_png(os.path.join(res, "cursors", "cursor_2.png"), cursor(MINIMIZE_CURSOR, 1, 1))


if __name__ == "__main__":
    main()
