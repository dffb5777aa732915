#!/usr/bin/env python3
"""Renders wind roses of the example, in every form of --sectors and
--panels, and checks what the picture shows: far more ink than a blank
picture, the fill of every speed class, and each petal segment painted in
its class's colour where the picture's own numbers put it.

    render_check.py WINDROSE EXAMPLES_DIR [chromium|rsvg-convert]

chromium (the default) is the program named by WEATHEROBS_CHROMIUM, or
chromium (or chromium-browser) on PATH; rsvg-convert renders through the
recipe of the manual page, a pipe into rsvg-convert, and also makes a PDF.
Without the renderer the check is skipped (status 77).
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import math
import xml.etree.ElementTree as ET
import zlib

SKIP = 77
SVG = "{http://www.w3.org/2000/svg}"
FORMS = [[], ["--sectors", "12"], ["--panels", "months"], ["--panels", "seasons"],
         ["--panels", "months", "--sectors", "12"], ["--panels=seasons", "--sectors=12"]]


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


def render_chromium(browser, svg_path, png_path, size, profile):
    command = [browser, "--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
               "--force-device-scale-factor=1", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
               "--screenshot=" + png_path, "--window-size=%d,%d" % size]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append("file://" + svg_path)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=90, check=False)
    with open(png_path, "rb") as f:
        return decode_png(f.read())


def render_rsvg(rsvg, svg_bytes, png_path):
    """The recipe of the manual page: the picture piped into rsvg-convert."""
    subprocess.run([rsvg, "-f", "png", "-o", png_path], input=svg_bytes, timeout=90, check=True)
    with open(png_path, "rb") as f:
        return decode_png(f.read())


def near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def colour_of(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


PATH = re.compile(r"^M \S+ \S+ L \S+ \S+ A (\S+) \S+ 0 0 1 \S+ \S+ L \S+ \S+ A (\S+) ")
OUTER = re.compile(r"^M \S+ \S+ L (\S+) (\S+) A \S+ \S+ 0 0 1 (\S+) (\S+) ")


def middle_bearing(cx, cy, d):
    """The compass bearing, in degrees, halfway along a segment's outer arc."""
    x1, y1, x2, y2 = (float(v) for v in OUTER.match(d).groups())
    start = math.degrees(math.atan2(x1 - cx, cy - y1))
    span = (math.degrees(math.atan2(x2 - cx, cy - y2)) - start) % 360
    return start + span / 2


def check_picture(form, svg_bytes, width, height, rows, blank_ink, ink_share=12):
    """Failures of one rendered picture: at least one pixel in `ink_share`
    is not white."""
    failures = []
    root = ET.fromstring(svg_bytes)
    want = (round(float(root.get("width"))), round(float(root.get("height"))))
    if (width, height) != want:
        return ["%s: rendered %dx%d, the picture is %dx%d" % (form, width, height, want[0], want[1])]
    pixels = [px for row in rows for px in row]
    ink = sum(1 for px in pixels if px != (255, 255, 255))
    print("%s: %dx%d, %d colours, %d of %d pixels not white (blank picture: %d)"
          % (" ".join(form) or "(default)", width, height, len(set(pixels)), ink, len(pixels), blank_ink))
    if ink < len(pixels) // ink_share:
        failures.append("%s: only %d pixels are not white" % (form, ink))
    swatches = {int(r.get("data-class")): r.get("fill") for r in root.iter("%srect" % SVG) if r.get("class") == "swatch"}
    seen = {k: 0 for k in swatches}
    sample = pixels[::5]
    for k, fill in swatches.items():
        seen[k] = sum(1 for px in sample if near(px, colour_of(fill)))
        if seen[k] < 20:
            failures.append("%s: speed class %d (%s) covers only %d sampled pixels" % (form, k, fill, seen[k]))
    # Each segment thick enough to hold a pixel: its middle has its colour.
    checked = 0
    half_width = math.radians(0.38 * 360 / int(root.get("data-sectors")))
    # No ring label stands on a petal, so none hides a segment's middle.
    for rose in root.iter("%sg" % SVG):
        if rose.get("class") != "rose":
            continue
        cx, cy = float(rose.get("data-centre-x")), float(rose.get("data-centre-y"))
        for seg in rose.iter("%spath" % SVG):
            m = PATH.match(seg.get("d"))
            if seg.get("class") != "segment" or not m:
                continue
            outer, inner = float(m.group(1)), float(m.group(2))
            r = (outer + inner) / 2
            if outer - inner < 6 or 2 * r * math.sin(half_width) < 6:
                continue  # too thin for a pixel clear of the edges
            bearing = math.radians(middle_bearing(cx, cy, seg.get("d")))
            x, y = round(cx + r * math.sin(bearing)), round(cy - r * math.cos(bearing))
            checked += 1
            got = rows[y][x]
            if not near(got, colour_of(seg.get("fill")), 8):
                failures.append("%s: direction %s class %s at (%d, %d) is %r, not %s"
                                % (form, seg.get("data-direction"), seg.get("data-class"), x, y, got, seg.get("fill")))
    print("  %d segments looked at, each in its colour where the numbers put it" % checked)
    if checked < 8:
        failures.append("%s: only %d segments large enough to look at" % (form, checked))
    return failures[:12]


def main():
    windrose, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    renderer = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    program = find_browser() if renderer == "chromium" else shutil.which("rsvg-convert")
    if not program:
        print("skipped: %s" % ("no chromium on PATH and WEATHEROBS_CHROMIUM not set" if renderer == "chromium"
                               else "rsvg-convert is not installed (Debian package librsvg2-bin)"))
        sys.exit(SKIP)

    failures = []
    with tempfile.TemporaryDirectory() as d:
        blank = os.path.join(d, "blank.svg")
        with open(blank, "w") as f:
            f.write('<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="900" '
                    'height="730"><rect width="100%" height="100%" fill="#ffffff"/></svg>\n')
        if renderer == "chromium":
            _, _, blank_rows = render_chromium(program, blank, os.path.join(d, "blank.png"), (900, 730),
                                               os.path.join(d, "p0"))
        else:
            with open(blank, "rb") as f:
                _, _, blank_rows = render_rsvg(program, f.read(), os.path.join(d, "blank.png"))
        blank_ink = sum(1 for row in blank_rows for px in row if px != (255, 255, 255))
        if blank_ink > 0:
            failures.append("the blank picture is not blank: the renderer or decoder is wrong")

        for i, form in enumerate(FORMS):
            with open(os.path.join(examples, "wfdist.req"), "rb") as req:
                p = subprocess.run([windrose] + form + [os.path.join(examples, "cards.dat")],
                                   stdin=req, capture_output=True, timeout=60)
            if p.returncode != 0:
                failures.append("%s: windrose ended with status %d: %r" % (form, p.returncode, p.stderr))
                continue
            rose = os.path.join(d, "rose%d.svg" % i)
            with open(rose, "wb") as f:
                f.write(p.stdout)
            root = ET.fromstring(p.stdout)
            size = (round(float(root.get("width"))), round(float(root.get("height"))))
            try:
                if renderer == "chromium":
                    width, height, rows = render_chromium(program, rose, os.path.join(d, "rose%d.png" % i), size,
                                                          os.path.join(d, "p%d" % (i + 1)))
                else:
                    width, height, rows = render_rsvg(program, p.stdout, os.path.join(d, "rose%d.png" % i))
            except (OSError, ValueError, subprocess.SubprocessError) as e:
                failures.append("%s: no picture from %s: %s" % (form, program, e))
                continue
            failures += check_picture(form, p.stdout, width, height, rows, blank_ink)

        if renderer == "rsvg-convert":
            # The PDF of the same recipe.
            with open(os.path.join(examples, "wfdist.req"), "rb") as req:
                svg = subprocess.run([windrose, os.path.join(examples, "cards.dat")], stdin=req,
                                     capture_output=True, timeout=60).stdout
            pdf = subprocess.run([program, "-f", "pdf"], input=svg, capture_output=True, timeout=90)
            if pdf.returncode != 0 or not pdf.stdout.startswith(b"%PDF-") or len(pdf.stdout) < 2000:
                failures.append("rsvg-convert -f pdf: status %d, %d bytes" % (pdf.returncode, len(pdf.stdout)))

    for f in failures:
        print("FAIL:", f)
    print("render: %s" % ("failed" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
