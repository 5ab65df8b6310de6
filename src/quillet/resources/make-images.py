#!/usr/bin/env python3
"""Draws quillet's icons (13 images in five sets, double size for sets 1 to 3)
and its about image as PNG files under images/. Plain Python: simple shapes,
4x4 supersampling, no outside images. The images are kept in the repository;
run this again only to change them:  python3 src/quillet/resources/make-images.py"""
import argparse
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
# The shared writer, without leaving compiled files in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parents[2] / "scripts"))
SIZES = {1: 16, 2: 22, 3: 32, 4: 48, 5: 64}


def png(path, width, height, rgba):
    from pngfile import write_png
    write_png(path, width, height, rgba)


# Shapes in a 0..1 square: each is (test(x, y) -> bool, colour, bounding box).
def poly(points, colour):
    def inside(x, y):
        c = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, colour, (min(xs), min(ys), max(xs), max(ys))


def rect(x0, y0, x1, y1, colour):
    return poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)


def circle(cx, cy, r, colour, inner=0.0):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return inner * inner <= d <= r * r
    return inside, colour, (cx - r, cy - r, cx + r, cy + r)


def line(x0, y0, x1, y1, w, colour):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    return poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], colour)


def render(shapes, size):
    n = 4
    out = bytearray(size * size * 4)
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    cr = cg = cb = ca = 0.0
                    for inside, (sr, sg, sb, sa), (bx0, by0, bx1, by1) in shapes:
                        if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(x, y):
                            f = sa / 255.0
                            cr = sr * f + cr * (1 - f)
                            cg = sg * f + cg * (1 - f)
                            cb = sb * f + cb * (1 - f)
                            ca = f + ca * (1 - f)
                    r += cr
                    g += cg
                    b += cb
                    a += ca
            k = n * n
            o = (py * size + px) * 4
            if a > 0:
                out[o:o + 4] = bytes([round(r / a), round(g / a), round(b / a), round(a / k * 255)])
    return out


DARK = (40, 40, 48, 255)
BLUE = (38, 96, 186, 255)
GREEN = (46, 150, 60, 255)
RED = (200, 40, 40, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 245, 255)
GREY = (130, 130, 140, 255)
YELLOW = (236, 190, 60, 255)
OCHRE = (196, 146, 36, 255)


def magnifier(sign):
    shapes = [circle(0.42, 0.42, 0.30, WHITE), circle(0.42, 0.42, 0.30, DARK, inner=0.24),
              line(0.62, 0.62, 0.90, 0.90, 0.12, DARK),
              rect(0.28, 0.39, 0.56, 0.45, BLUE)]
    if sign == "+":
        shapes.append(rect(0.39, 0.28, 0.45, 0.56, BLUE))
    return shapes


IMAGES = {
    "close.png": [line(0.2, 0.2, 0.8, 0.8, 0.16, RED), line(0.8, 0.2, 0.2, 0.8, 0.16, RED)],
    "document.png": [poly([(0.2, 0.08), (0.62, 0.08), (0.82, 0.28), (0.82, 0.92), (0.2, 0.92)], GREY),
                     poly([(0.25, 0.13), (0.6, 0.13), (0.77, 0.3), (0.77, 0.87), (0.25, 0.87)], PAPER),
                     poly([(0.6, 0.13), (0.77, 0.3), (0.6, 0.3)], GREY),
                     rect(0.32, 0.42, 0.7, 0.47, GREY), rect(0.32, 0.56, 0.7, 0.61, GREY),
                     rect(0.32, 0.7, 0.6, 0.75, GREY)],
    "exit.png": [rect(0.12, 0.1, 0.58, 0.9, DARK), rect(0.18, 0.16, 0.52, 0.84, (150, 110, 70, 255)),
                 rect(0.45, 0.43, 0.75, 0.57, GREEN),
                 poly([(0.7, 0.3), (0.92, 0.5), (0.7, 0.7)], GREEN)],
    "folder_open.png": [poly([(0.08, 0.22), (0.38, 0.22), (0.45, 0.3), (0.86, 0.3), (0.86, 0.82), (0.08, 0.82)], OCHRE),
                        poly([(0.2, 0.42), (0.96, 0.42), (0.84, 0.82), (0.08, 0.82)], YELLOW)],
    "folder_opened.png": [poly([(0.08, 0.22), (0.38, 0.22), (0.45, 0.3), (0.86, 0.3), (0.86, 0.82), (0.08, 0.82)], OCHRE),
                          rect(0.22, 0.16, 0.72, 0.6, PAPER),
                          poly([(0.2, 0.46), (0.96, 0.46), (0.84, 0.82), (0.08, 0.82)], YELLOW)],
    "help.png": [circle(0.5, 0.5, 0.42, BLUE), circle(0.5, 0.3, 0.07, WHITE),
                 rect(0.44, 0.42, 0.56, 0.76, WHITE)],
    "navigate_beginning.png": [rect(0.18, 0.2, 0.3, 0.8, BLUE), poly([(0.82, 0.2), (0.82, 0.8), (0.34, 0.5)], BLUE)],
    "navigate_end.png": [poly([(0.18, 0.2), (0.18, 0.8), (0.66, 0.5)], BLUE), rect(0.7, 0.2, 0.82, 0.8, BLUE)],
    "navigate_left.png": [poly([(0.72, 0.18), (0.72, 0.82), (0.24, 0.5)], BLUE)],
    "navigate_right.png": [poly([(0.28, 0.18), (0.28, 0.82), (0.76, 0.5)], BLUE)],
    "printer.png": [rect(0.26, 0.1, 0.74, 0.45, PAPER), rect(0.26, 0.1, 0.74, 0.14, GREY),
                    rect(0.1, 0.38, 0.9, 0.76, DARK), rect(0.26, 0.62, 0.74, 0.92, PAPER),
                    rect(0.32, 0.72, 0.68, 0.76, GREY), circle(0.8, 0.48, 0.04, GREEN)],
    "view_zoomIn.png": magnifier("+"),
    "view_zoomOut.png": magnifier("-"),
}


def about_image():
    w, h = 424, 162
    out = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            t = x / w
            colour = (int(20 + 30 * t), int(60 + 60 * t), int(140 + 80 * t), 255)
            # A stack of three pages on the left, title bars on the right.
            for (x0, y0) in ((40, 30), (52, 40), (64, 50)):
                if x0 <= x < x0 + 70 and y0 <= y < y0 + 92:
                    colour = GREY if (x in (x0, x0 + 69) or y in (y0, y0 + 91)) else PAPER
                    if x0 == 64 and x0 + 12 <= x < x0 + 58 and (y - y0 - 20) % 14 < 4 and y < y0 + 80:
                        colour = GREY
            if 170 <= x < 390 and 52 <= y < 70:
                colour = WHITE
            if 170 <= x < 330 and 84 <= y < 94:
                colour = (200, 215, 240, 255)
            if 170 <= x < 300 and 104 <= y < 112:
                colour = (200, 215, 240, 255)
            o = (y * w + x) * 4
            out[o:o + 4] = bytes(colour)
    png(HERE / "images" / "misc" / "ostrand_rv_about.png", w, h, out)


def main():
    for number, size in SIZES.items():
        for name, shapes in IMAGES.items():
            folder = HERE / "images" / f"S{number}"
            png(folder / name, size, size, render(shapes, size))
            if number <= 3:
                stem = name[:-4]
                png(folder / f"{stem}@2x.png", size * 2, size * 2, render(shapes, size * 2))
    about_image()


if __name__ == "__main__":
    # Takes no arguments: anything given is answered before an image is written.
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    main()
