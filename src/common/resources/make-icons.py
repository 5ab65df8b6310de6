#!/usr/bin/env python3
"""Draws mox's icons: the Monitor's and its dialogs' pictures as SVG files
under MOX/, the rich-text tool bar's as 32-pixel PNG files under
MOX/richText/, and the application icon and product logo as PNG files.
Plain Python: every picture is a few shapes on a 32-unit square, written as
SVG or filled here with 4x4 supersampling (2x2 above 128 pixels); no outside
images. The numbered wizard icons and the debug tree's glyphs are not drawn
here.

One style for all: marks in mid-tone colours that read on light and dark
window backgrounds alike (blue for moving and text, green for going on, red
for ending and errors, a neutral grey for tools), pale objects (paper,
frames) edged in slate, strokes about 4 units wide with round ends."""
import argparse
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent / "MOX"
# The shared writer, without leaving compiled files in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "scripts"))

BLUE = "#2f78d0"
BLUE_DARK = "#1f528f"
GREEN = "#2e9d4b"
LIGHT_GREEN = "#7ee08f"
RED = "#d63b33"
RED_DARK = "#9c2420"
AMBER = "#f2b233"
AMBER_DARK = "#a8700c"
ORANGE = "#e8833a"
BROWN = "#a5511a"
PINK = "#ef7a93"
NEUTRAL = "#7b8794"
SLATE = "#55606c"
PAPER = "#fbfbf8"
PALE_BLUE = "#dbe8f8"
FRAME = "#dde3ea"
SCREEN = "#263238"
WHITE = "#ffffff"
TILE = "#1f5fa6"
TILE_EDGE = "#143f70"

# Shapes: ("fill", rings, colour) filled even-odd; ("circle", cx, cy, r,
# colour); ("line", points, width, colour, closed) stroked with round ends
# and joins.


def fill(points, colour, *holes):
    return ("fill", [points, *holes], colour)


def circle(cx, cy, r, colour):
    return ("circle", cx, cy, r, colour)


def line(points, width, colour, closed=False):
    return ("line", points, width, colour, closed)


def arc_points(cx, cy, r, a0, a1, steps=None):
    """Points of a circle's arc from angle a0 to a1 (degrees, y down)."""
    steps = steps or max(4, int(abs(a1 - a0) / 10))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def rounded(x0, y0, x1, y1, r):
    points = []
    for cx, cy, a in ((x1 - r, y0 + r, 270), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90),
                      (x0 + r, y0 + r, 180)):
        points += arc_points(cx, cy, r, a, a + 90, 4)
    return points


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def turned(points, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def edged(points, colour, edge=SLATE, width=1.5):
    """A pale object: filled, with a slate edge."""
    return [fill(points, colour), line(points, width, edge, closed=True)]


def head(tip, toward, length, width, colour):
    """A filled arrowhead at tip, pointing away from toward."""
    dx, dy = tip[0] - toward[0], tip[1] - toward[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    return fill([tip, (bx - uy * width / 2, by + ux * width / 2),
                 (bx + uy * width / 2, by - ux * width / 2)], colour)


def arrow(degrees, colour=BLUE):
    """A straight arrow through the middle, pointing right when degrees is 0."""
    shaft = line(turned([(5, 16), (17, 16)], 16, 16, degrees), 5.5, colour)
    tip = fill(turned([(28, 16), (15, 5), (15, 27)], 16, 16, degrees), colour)
    return [shaft, tip, line(tip[1][0], 1.5, colour, closed=True)]


def chevron(degrees):
    return [line(turned([(12, 6), (22, 16), (12, 26)], 16, 16, degrees), 5, BLUE)]


def sign(colour, marks):
    return [circle(16, 16, 13.5, colour)] + marks


def cross(cx, cy, half, width, colour):
    return [line([(cx - half, cy - half), (cx + half, cy + half)], width, colour),
            line([(cx + half, cy - half), (cx - half, cy + half)], width, colour)]


def page(x0, y0, x1, y1, fold, colour=PAPER, edge=SLATE):
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    return edged(outline, colour, edge) + [
        fill([(x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)], FRAME),
        line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], 1.2, edge)]


def console_window(x0, y0, x1, y1, prompt=True):
    shapes = edged(rounded(x0, y0, x1, y1, 2), FRAME)
    shapes.append(fill(box(x0 + 1, y0 + 1, x1 - 1, y0 + 4.5), BLUE))
    shapes.append(fill(box(x0 + 2, y0 + 6, x1 - 2, y1 - 2), SCREEN))
    if prompt:
        px, py = x0 + 4.5, (y0 + 6 + y1 - 2) / 2
        shapes.append(line([(px, py - 3.5), (px + 3.5, py), (px, py + 3.5)], 2.4, LIGHT_GREEN))
        shapes.append(line([(px + 6, py + 3.5), (px + 11, py + 3.5)], 2.4, LIGHT_GREEN))
    return shapes


def gear():
    teeth, outer, inner = 8, 14.5, 10.5
    points = []
    for i in range(teeth):
        a = 360 / teeth * i
        for angle, r in ((a - 13, inner), (a - 8, outer), (a + 8, outer), (a + 13, inner)):
            points.append((16 + r * math.cos(math.radians(angle)), 16 + r * math.sin(math.radians(angle))))
    return [fill(points, NEUTRAL, arc_points(16, 16, 4.5, 0, 360, 24)[:-1]),
            line(points, 1.2, SLATE, closed=True)]


def bug():
    legs = []
    for y0, x1, y1 in ((15, 3.5, 11), (19.5, 2.5, 19.5), (24, 4, 28.5)):
        legs.append(line([(16 - 6, y0), (x1, y1)], 2.2, BROWN))
        legs.append(line([(16 + 6, y0), (32 - x1, y1)], 2.2, BROWN))
    body = [(16 + 7.5 * math.cos(t), 19.5 + 9 * math.sin(t)) for t in
            (2 * math.pi * i / 32 for i in range(32))]
    return legs + [
        line([(14, 6.5), (10.5, 2.5)], 1.8, BROWN), line([(18, 6.5), (21.5, 2.5)], 1.8, BROWN),
        circle(16, 8.5, 4.2, BROWN),
        fill(body, ORANGE), line(body, 1.5, BROWN, closed=True),
        line([(16, 11.5), (16, 27.5)], 1.5, BROWN),
        circle(12.8, 17, 1.6, BROWN), circle(19.2, 17, 1.6, BROWN),
        circle(12.8, 23, 1.6, BROWN), circle(19.2, 23, 1.6, BROWN)]


def eye_closed():
    # Two arcs through the corners (3, 16) and (29, 16), 8 units above and below.
    upper = arc_points(16, 22.56, 14.56, 206.8, 333.2, 14)
    lower = arc_points(16, 9.44, 14.56, 26.8, 153.2, 14)
    almond = upper + lower[1:-1]
    return (edged(almond, PAPER, SLATE, 2) +
            [circle(16, 16, 5, BLUE), circle(16, 16, 2.2, SCREEN),
             line([(6, 27), (26, 5)], 3.5, RED)])


def key():
    ring = arc_points(10.5, 11.5, 6, 0, 360, 24)
    stem = [(14.5, 15.5), (27, 28)]
    teeth = [[(21, 22), (23.8, 19.2)], [(24.5, 25.5), (27, 23)]]
    shapes = [line(ring, 6.5, AMBER_DARK, True), line(stem, 6.5, AMBER_DARK)]
    shapes += [line(t, 5.5, AMBER_DARK) for t in teeth]
    shapes += [line(ring, 3.5, AMBER, True), line(stem, 3.5, AMBER)]
    shapes += [line(t, 2.5, AMBER) for t in teeth]
    return shapes


def folder():
    back = [(3, 7), (12, 7), (14.5, 10), (27, 10), (27, 26), (3, 26)]
    front = [(8, 14), (30, 14), (26, 26), (3, 26)]
    return edged(back, AMBER_DARK, AMBER_DARK) + edged(front, AMBER, AMBER_DARK)


def pencil():
    def at(u, v):
        a = math.radians(-45)
        return (16 + u * math.cos(a) - v * math.sin(a), 16 + u * math.sin(a) + v * math.cos(a))
    w = 3.8
    wood = [at(-13, 0), at(-7, -w), at(-7, w)]
    lead = [at(-13, 0), at(-10.6, -w * 0.4), at(-10.6, w * 0.4)]
    body = [at(-7, -w), at(8, -w), at(8, w), at(-7, w)]
    band = [at(8, -w), at(10.5, -w), at(10.5, w), at(8, w)]
    rubber = [at(10.5, -w), at(13.5, -w), at(13.5, w), at(10.5, w)]
    return (edged(wood, "#f3d3a0") + [fill(lead, SLATE)] + edged(body, AMBER) +
            edged(band, FRAME) + edged(rubber, PINK))


def eraser():
    def part(u0, u1):
        return turned(box(16 + u0, 10, 16 + u1, 21), 16, 15.5, -35)
    return (edged(part(-11, -3), PINK) + edged(part(-3, 11), BLUE, BLUE_DARK) +
            [line([(4, 28), (28, 28)], 2.2, NEUTRAL)])


def printer():
    return (edged(box(9, 3, 23, 14), PAPER) + edged(rounded(3, 11, 29, 24, 2.5), NEUTRAL) +
            [fill(box(8, 19, 24, 21), SLATE), circle(25, 15, 1.5, LIGHT_GREEN)] +
            edged(box(9, 19.5, 23, 29.5), PAPER) +
            [line([(12, 23.5), (20, 23.5)], 1.4, NEUTRAL), line([(12, 26.5), (18, 26.5)], 1.4, NEUTRAL)])


def power():
    return [line(arc_points(16, 17, 10.5, -55, 235), 4, RED), line([(16, 3.5), (16, 15)], 4, RED)]


def refresh():
    a = arc_points(16, 16, 10, 195, 330)
    b = arc_points(16, 16, 10, 15, 150)
    return [line(a[:-1], 4, GREEN), head(a[-1], a[-3], 8, 9, GREEN),
            line(b[:-1], 4, GREEN), head(b[-1], b[-3], 8, 9, GREEN)]


def undo():
    bow = arc_points(17, 17, 9, 40, -180)
    end = bow[-1]
    return [line(bow, 4, BLUE), head((end[0], end[1] + 5), (end[0], end[1] - 2), 9, 11, BLUE)]


def shortcut_tile():
    bow = [(9.5, 24)] + arc_points(21, 24, 11.5, 180, 270)[1:]
    return (edged(rounded(3, 3, 29, 29, 4), PALE_BLUE, BLUE, 2) +
            [line(bow, 4, BLUE), head((26.5, 12.5), (19, 12.5), 8, 10, BLUE)])


def link():
    def pill(cx, cy):
        points = arc_points(cx - 5, cy, 5, 90, 270, 10) + arc_points(cx + 5, cy, 5, 270, 450, 10)
        return turned(points, cx, cy, -45)
    return [line(pill(11, 21), 3.6, BLUE, True), line(pill(21, 11), 3.6, BLUE, True),
            line([(13.5, 18.5), (18.5, 13.5)], 3.6, BLUE)]


def letter_a(x0, y1, height, colour, width=4.5):
    half = height * 0.42
    top = (x0 + half, y1 - height)
    bar = y1 - height * 0.33
    t = (y1 - bar) / height
    return [line([(x0, y1), top, (x0 + 2 * half, y1)], width, colour),
            line([(x0 + half * t + 0.8, bar), (x0 + 2 * half - half * t - 0.8, bar)], width * 0.8, colour)]


def font():
    return (letter_a(3, 28, 24, BLUE) +
            [line(arc_points(24.5, 23.5, 3.6, 0, 360, 16), 2.6, BLUE_DARK, True),
             line([(28.1, 19), (28.1, 28)], 2.6, BLUE_DARK)])


TABLE = {
    "ok": [line([(6.5, 16.5), (13, 23), (25.5, 9)], 5, GREEN)],
    "cancel": sign(RED, cross(16, 16, 5.5, 3.6, WHITE)),
    "cancelall": ([circle(20.5, 11.5, 10, RED)] + cross(22.5, 9.5, 3, 2.6, WHITE) +
                  [circle(12, 20, 11.2, RED_DARK), circle(12, 20, 10, RED)] + cross(12, 20, 4.2, 3, WHITE)),
    "clear": eraser(),
    "close": cross(16, 16, 8, 4.5, NEUTRAL),
    "connections": link(),
    "console": console_window(2, 4, 30, 28),
    "copy": (page(11, 2, 28, 22, 5, PALE_BLUE, BLUE) + page(4, 9, 21, 30, 5) +
             [line([(8, 19), (16, 19)], 1.6, BLUE), line([(8, 22.5), (17, 22.5)], 1.6, BLUE),
              line([(8, 26), (14, 26)], 1.6, BLUE)]),
    "debug": bug(),
    "down": arrow(90),
    "edit": pencil(),
    "error": sign(RED, [line([(16, 8), (16, 17.5)], 4.2, WHITE), circle(16, 23.5, 2.4, WHITE)]),
    "font": font(),
    "hide": eye_closed(),
    "information": sign(BLUE, [circle(16, 9, 2.4, WHITE), line([(16, 14.5), (16, 24)], 4.2, WHITE)]),
    "login": key(),
    "new": page(5, 2, 24, 29, 6) + [circle(23, 23, 7.5, GREEN),
                                     line([(23, 19), (23, 27)], 2.8, WHITE),
                                     line([(19, 23), (27, 23)], 2.8, WHITE)],
    "next": arrow(0),
    "next_right": chevron(0),
    "open": folder(),
    "options": gear(),
    "pause": [fill(rounded(7.5, 5, 13.5, 27, 1.5), BLUE), fill(rounded(18.5, 5, 24.5, 27, 1.5), BLUE)],
    "play": [fill([(9, 5), (27, 16), (9, 27)], GREEN), line([(9, 5), (27, 16), (9, 27)], 2, GREEN, True)],
    "previous": arrow(180),
    "previous_left": chevron(180),
    "printer": printer(),
    "quit": power(),
    "record": [circle(16, 16, 10, RED), line(arc_points(16, 16, 10, 0, 360, 32), 1.5, RED_DARK, True)],
    "refresh": refresh(),
    "shortcuts": shortcut_tile(),
    "stop": [fill(rounded(7, 7, 25, 25, 2), BLUE)],
    "terminals": console_window(10, 2, 30, 19, prompt=False) + console_window(2, 11, 23, 29),
    "undo": undo(),
    "up": arrow(270),
}


def text_lines(spans, width=4):
    """Horizontal text lines: (y, x0, x1) each."""
    return [line([(x0, y), (x1, y)], width, NEUTRAL) for y, x0, x1 in spans]


# Even rows: at 16 and 32 pixels each line covers whole pixels.
ROWS = (6, 12, 18, 24)


def numeral(digit, x, y):
    if digit == 1:
        return [line([(x - 1, y - 2), (x + 0.8, y - 3.6), (x + 0.8, y + 3.6)], 2, BLUE)]
    if digit == 2:
        return [line(arc_points(x, y - 1.6, 2, 200, 360, 6) + [(x - 2.2, y + 3.6), (x + 2.4, y + 3.6)],
                     2, BLUE)]
    return [line(arc_points(x, y - 1.9, 1.8, 200, 450, 8), 2, BLUE),
            line(arc_points(x, y + 1.8, 1.9, 270, 520, 8), 2, BLUE)]


RICH_TEXT = {
    "textbold": [line([(9.5, 27), (9.5, 5), (17, 5)] + arc_points(17, 10.5, 5.5, 270, 450, 10) +
                      [(9.5, 16), (18, 16)] + arc_points(18, 21.5, 5.5, 270, 450, 10) + [(9.5, 27)],
                      5, BLUE, True)],
    "textitalic": [line([(19, 5), (13, 27)], 3.6, BLUE), line([(14, 5), (24, 5)], 3, BLUE),
                   line([(8, 27), (18, 27)], 3, BLUE)],
    "textunder": [line([(9, 4), (9, 15)] + arc_points(16, 15, 7, 180, 0, 12) + [(23, 4)],
                       4, BLUE),
                  line([(6, 28.5), (26, 28.5)], 3, BLUE)],
    "textleft": text_lines([(ROWS[0], 4, 28), (ROWS[1], 4, 16), (ROWS[2], 4, 24), (ROWS[3], 4, 12)]),
    "textcenter": text_lines([(ROWS[0], 4, 28), (ROWS[1], 10, 22), (ROWS[2], 6, 26), (ROWS[3], 11, 21)]),
    "textright": text_lines([(ROWS[0], 4, 28), (ROWS[1], 16, 28), (ROWS[2], 8, 28), (ROWS[3], 20, 28)]),
    "textjustify": text_lines([(y, 4, 28) for y in ROWS]),
    "textlistbullet": ([circle(6, y, 3.1, BLUE) for y in (6, 16, 26)] +
                       text_lines([(6, 13, 28), (16, 13, 28), (26, 13, 28)])),
    "textlistnumbered": (numeral(1, 6, 6) + numeral(2, 6, 16) + numeral(3, 6, 26) +
                         text_lines([(6, 13, 28), (16, 13, 28), (26, 13, 28)])),
    "textindentincrease": (text_lines([(4, 4, 28), (12, 15, 28), (20, 15, 28), (28, 4, 28)]) +
                           [fill([(4, 10), (11.5, 16), (4, 22)], BLUE)]),
    "textindentdecrease": (text_lines([(4, 4, 28), (12, 4, 17), (20, 4, 17), (28, 4, 28)]) +
                           [fill([(28, 10), (20.5, 16), (28, 22)], BLUE)]),
    "textfontsizeup": letter_a(2, 29, 26, BLUE) + [fill([(21, 12), (25.5, 3.5), (30, 12)], GREEN)],
    "textfontsizedown": letter_a(4, 29, 15, BLUE, 4) + [fill([(21, 3.5), (30, 3.5), (25.5, 12)], GREEN)],
}


def sea(sun_r):
    sun = arc_points(16, 17, sun_r, 180, 360, 24)
    waves = [[(5 + i, y + 1.4 * math.sin(i / 22 * 4 * math.pi)) for i in range(23)] for y in (21.5, 26)]
    return [fill(sun, AMBER)] + [line(w, 2.8, WHITE) for w in waves]


def mark():
    """The product's mark: the sun rising over the sea at the east shore, on
    a blue tile."""
    return edged(rounded(1.5, 1.5, 30.5, 30.5, 6.5), TILE, TILE_EDGE, 1) + sea(8.5)


def logo():
    """The mark as the about box shows it: a round badge, the sun's rays out."""
    rays = [line([(16 + 8.6 * math.cos(math.radians(a)), 16 + 8.6 * math.sin(math.radians(a))),
                  (16 + 11.6 * math.cos(math.radians(a)), 16 + 11.6 * math.sin(math.radians(a)))],
                 1.8, AMBER) for a in range(195, 360, 30)]
    return ([circle(16, 16, 15, TILE_EDGE), circle(16, 16, 14.2, TILE)] + rays + sea(6.5))


# --- SVG -----------------------------------------------------------------


def number(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def path_data(points, closed):
    d = "M" + " L".join(f"{number(x)} {number(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def svg(shapes):
    body = []
    for shape in shapes:
        if shape[0] == "fill":
            _, rings, colour = shape
            d = " ".join(path_data(ring, True) for ring in rings)
            rule = ' fill-rule="evenodd"' if len(rings) > 1 else ""
            body.append(f'<path d="{d}" fill="{colour}"{rule}/>')
        elif shape[0] == "circle":
            _, cx, cy, r, colour = shape
            body.append(f'<circle cx="{number(cx)}" cy="{number(cy)}" r="{number(r)}" fill="{colour}"/>')
        else:
            _, points, width, colour, closed = shape
            body.append(f'<path d="{path_data(points, closed)}" fill="none" stroke="{colour}" '
                        f'stroke-width="{number(width)}" stroke-linecap="round" stroke-linejoin="round"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n' +
            "\n".join(body) + "\n</svg>\n")


# --- PNG -----------------------------------------------------------------


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside_rings(rings, x, y):
    c = False
    for points in rings:
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
    return c


def near_line(points, closed, half, x, y):
    segments = list(zip(points, points[1:]))
    if closed:
        segments.append((points[-1], points[0]))
    h2 = half * half
    for (x0, y0), (x1, y1) in segments:
        dx, dy = x1 - x0, y1 - y0
        n = dx * dx + dy * dy
        t = 0.0 if n == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / n))
        ex, ey = x0 + t * dx - x, y0 + t * dy - y
        if ex * ex + ey * ey <= h2:
            return True
    return False


def tests(shapes):
    """Each shape as (test(x, y), colour, bounding box) in 32-unit space."""
    out = []
    for shape in shapes:
        if shape[0] == "fill":
            rings = shape[1]
            xs = [p[0] for ring in rings for p in ring]
            ys = [p[1] for ring in rings for p in ring]
            out.append((lambda x, y, r=rings: inside_rings(r, x, y), rgb(shape[2]),
                        (min(xs), min(ys), max(xs), max(ys))))
        elif shape[0] == "circle":
            _, cx, cy, r, colour = shape
            out.append((lambda x, y, cx=cx, cy=cy, r=r: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                        rgb(colour), (cx - r, cy - r, cx + r, cy + r)))
        else:
            _, points, width, colour, closed = shape
            h = width / 2
            xs = [p[0] for p in points]
            ys = [p[1] for p in points]
            out.append((lambda x, y, p=points, c=closed, h=h: near_line(p, c, h, x, y), rgb(colour),
                        (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h)))
    return out


def render(shapes, size):
    n = 4 if size <= 128 else 2
    scale = 32.0 / size
    checks = tests(shapes)
    out = bytearray(size * size * 4)
    for py in range(size):
        for px in range(size):
            x0, y0 = px * scale, py * scale
            near = [c for c in checks if c[2][0] <= x0 + scale and x0 <= c[2][2] and
                    c[2][1] <= y0 + scale and y0 <= c[2][3]]
            if not near:
                continue
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    x = x0 + (sx + 0.5) / n * scale
                    y = y0 + (sy + 0.5) / n * scale
                    hit = None
                    for test, colour, _ in near:
                        if test(x, y):
                            hit = colour
                    if hit:
                        r += hit[0]
                        g += hit[1]
                        b += hit[2]
                        a += 1
            if a:
                o = (py * size + px) * 4
                out[o:o + 4] = bytes([round(r / a), round(g / a), round(b / a), round(a / (n * n) * 255)])
    return out


def png(path, size, rgba):
    from pngfile import write_png
    write_png(path, size, size, rgba)


def main():
    for name, shapes in TABLE.items():
        (HERE / f"{name}.svg").write_text(svg(shapes))
    for name, shapes in RICH_TEXT.items():
        png(HERE / "richText" / f"{name}.png", 32, render(shapes, 32))
    for size in (16, 24, 32, 48, 64, 128, 512):
        png(HERE / f"ostrand_icon_{size}x.png", size, render(mark(), size))
    png(HERE / "ostrand_logo.png", 96, render(logo(), 96))


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    main()
