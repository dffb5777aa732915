#!/usr/bin/env python3
"""Renders the example's wind rose in a headless browser and checks that
the picture shows something: many colours, the fill of every speed class,
and far more ink than a blank picture of the same size.

    render_check.py WINDROSE EXAMPLES_DIR

The browser is the program named by WEATHEROBS_CHROMIUM, or chromium (or
chromium-browser) on PATH; without one the check is skipped (status 77).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77
CLASS_COLOURS = ["#b8860b", "#5d8a1c", "#14866d", "#27709b", "#54479c", "#6b1f6b"]


def find_browser():
    named = os.environ.get("WEATHEROBS_CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit PNG without interlace."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("unsupported PNG: depth %d, colour type %d, interlace %d" % (depth, colour, interlace))
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if channels >= 3:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        else:
            rows.append([(line[x * channels],) * 3 for x in range(width)])
    return width, height, rows


def render(browser, svg_path, png_path, profile):
    command = [browser, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--screenshot=" + png_path, "--window-size=800,800"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append("file://" + svg_path)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=90, check=False)
    with open(png_path, "rb") as f:
        return decode_png(f.read())


def near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    windrose, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
    browser = find_browser()
    if not browser:
        print("skipped: no chromium on PATH and WEATHEROBS_CHROMIUM not set")
        sys.exit(SKIP)

    failures = []
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(examples, "wfdist.req"), "rb") as req:
            p = subprocess.run([windrose, os.path.join(os.path.abspath(examples), "cards.dat")],
                               stdin=req, capture_output=True, timeout=60)
        if p.returncode != 0:
            print("FAIL: windrose ended with status %d: %r" % (p.returncode, p.stderr))
            sys.exit(1)
        rose = os.path.join(d, "rose.svg")
        with open(rose, "wb") as f:
            f.write(p.stdout)
        blank = os.path.join(d, "blank.svg")
        with open(blank, "w") as f:
            f.write('<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="800" '
                    'height="800"><rect width="100%" height="100%" fill="#ffffff"/></svg>\n')

        try:
            _, _, blank_rows = render(browser, blank, os.path.join(d, "blank.png"), os.path.join(d, "p1"))
            width, height, rows = render(browser, rose, os.path.join(d, "rose.png"), os.path.join(d, "p2"))
        except (OSError, ValueError, subprocess.TimeoutExpired) as e:
            print("FAIL: no picture from %s: %s" % (browser, e))
            sys.exit(1)

    pixels = [px for row in rows for px in row]
    blank_ink = sum(1 for row in blank_rows for px in row if px != (255, 255, 255))
    ink = sum(1 for px in pixels if px != (255, 255, 255))
    colours = len(set(pixels))
    print("rendered %dx%d: %d colours, %d of %d pixels not white (blank picture: %d)"
          % (width, height, colours, ink, len(pixels), blank_ink))
    if blank_ink > len(pixels) // 100:
        failures.append("the blank picture is not blank: the renderer or decoder is wrong")
    if ink < len(pixels) // 10:
        failures.append("only %d pixels are not white" % ink)
    if colours < 16:
        failures.append("only %d distinct colours" % colours)
    sample = pixels[::7]
    for k, hex_colour in enumerate(CLASS_COLOURS, start=1):
        rgb = tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
        count = sum(1 for px in sample if near(px, rgb))
        if count < 20:
            failures.append("speed class %d (%s) covers only %d sampled pixels" % (k, hex_colour, count))
    for f in failures:
        print("FAIL:", f)
    print("render: %s" % ("failed" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
