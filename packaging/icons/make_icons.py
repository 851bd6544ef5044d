#!/usr/bin/env python3
"""Writes the desktop icons from packaging/tarvick.xpm, the window's 32 x 32 16-colour picture:
tarvick.svg (the same pixels as squares, so it scales without blur) and one PNG per size in
SIZES, and tarvick.ico (16, 24, 32, 48 and 256 pixels) for the Windows programs and their
Start-menu entry. Run it after changing the XPM and commit what it writes; it needs ImageMagick."""

import pathlib
import re
import subprocess

SIZES = (16, 24, 48, 64, 128, 256)
HERE = pathlib.Path(__file__).resolve().parent
XPM = HERE.parent / "tarvick.xpm"


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', path.read_text())
    width, height, ncolors, cpp = map(int, strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        colours[key] = rest[rest.index("c") + 1]
    rows = strings[1 + ncolors : 1 + ncolors + height]
    pixels = [[colours[row[x * cpp : (x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, pixels


def write_svg(width, height, pixels, path):
    # One rectangle for each run of equal pixels in a row.
    rects = []
    for y, row in enumerate(pixels):
        x = 0
        while x < width:
            colour = row[x]
            end = x
            while end < width and row[end] == colour:
                end += 1
            if colour.lower() != "none":
                rects.append(f'  <rect x="{x}" y="{y}" width="{end - x}" height="1" fill="{colour.lower()}"/>')
            x = end
    path.write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n'
        "  <title>Tarvick</title>\n" + "\n".join(rects) + "\n</svg>\n"
    )


def write_png(size, path):
    # -scale repeats pixels when enlarging and averages the ones it merges when shrinking.
    subprocess.run(
        ["/usr/bin/convert", str(XPM), "-scale", f"{size}x{size}", "-strip",
         "-define", "png:exclude-chunks=date,time", f"PNG32:{path}"],
        check=True,
    )


def write_ico(path):
    # Windows shows the 256-pixel picture in large views and picks the nearest size elsewhere.
    sources = [str(HERE / f"tarvick-{size}.png") for size in (16, 24, 48, 256)]
    subprocess.run(["/usr/bin/convert", *sources, str(XPM), "-strip", f"ICO:{path}"], check=True)


def main():
    width, height, pixels = read_xpm(XPM)
    write_svg(width, height, pixels, HERE / "tarvick.svg")
    for size in SIZES:
        write_png(size, HERE / f"tarvick-{size}.png")
    write_ico(HERE / "tarvick.ico")


if __name__ == "__main__":
    main()
