#!/usr/bin/env python3
"""The wind roses of windclim: their layout in every sector count, their
pictures rendered and looked at pixel by pixel against their own numbers,
and the PNG and PDF that windclim draws itself.

    rose_pictures.py WINDCLIM EXAMPLES_DIR layout|chromium|rsvg-convert|output

The checks of the pictures are windrose's (tests/windrose): a ring label
meets no petal, the calm circle or another label; every speed class has
its fill; each petal segment large enough is painted in its class's colour
where the picture's numbers put it. A renderer that is missing skips its
check (status 77).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "windrose"))
import render_check  # noqa: E402
import rose_runs  # noqa: E402

SVG = render_check.SVG
SKIP = 77
# Every sector count, panels of every kind, knots, a shared scale, and the
# codes split into eighths.
FORMS = [[], ["--sectors", "4"], ["--sectors", "8"], ["--sectors", "12"], ["--sectors", "36"],
         ["--by", "season"], ["--by", "month", "--sectors", "8", "--units", "knots"],
         ["--by", "hour", "--sectors", "4", "--scale", "shared"],
         ["--by", "month", "--sectors", "16", "--months", "01-04"],
         ["--sectors", "16", "--split", "none"]]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def rose(windclim, examples, form, *extra):
    inputs = [os.path.join(examples, "cards.dat"), os.path.join(examples, "station.cmp")]
    p = subprocess.run([windclim, "rose", *form, *extra, *inputs], capture_output=True, timeout=60)
    check(p.returncode == 0, "%s: status %d %r" % (form, p.returncode, p.stderr))
    return p.stdout


def name(form):
    return " ".join(form) or "(default)"


def roses_of(root):
    return [r for r in root.iter("%sg" % SVG) if r.get("class") == "rose"]


def check_rose(label, r, own_scale):
    """windrose's layout check, the calm share in the centre apart: here it
    stands there with the variable share, which may show the same figure."""
    before = len(rose_runs.failures)
    rose_runs.check_rose_layout(label, r, own_scale)
    rose_runs.failures[before:] = [f for f in rose_runs.failures[before:] if "is not in the centre" not in f]
    cx, cy, r0 = (float(r.get(a)) for a in ("data-centre-x", "data-centre-y", "data-calm-radius"))
    calm = r.find(".//%sg[@class='calm']" % SVG)
    inside = ["".join(t.itertext()) for t in calm.iter("%stext" % SVG)
              if math.hypot(float(t.get("x")) - cx, float(t.get("y")) - cy) < r0]
    want = ["CALM %.2f%%" % (float(calm.get("data-frequency")) * 100),
            "VRB %.2f%%" % (float(calm.get("data-variable-frequency")) * 100)]
    check(inside == want, "%s %s: the centre shows %s, not %s" % (label, r.get("data-panel"), inside, want))


def layout(windclim, examples):
    empty_panels = 0
    for form in FORMS:
        root = ET.fromstring(rose(windclim, examples, form))
        shared = "--scale" in form or "--by" not in form
        for r in roses_of(root):
            if int(r.get("data-observations")) == 0 and r.get("data-panel"):
                texts = {"".join(t.itertext()) for t in r.iter("%stext" % SVG)}
                check(r.find(".//%srect[@class='empty-frame']" % SVG) is not None
                      and texts & {"NO HOURS", "NO USABLE HOURS"}
                      and r.find(".//%spath" % SVG) is None,
                      "%s: the empty panel %s is not a frame saying so" % (name(form), r.get("data-panel")))
                empty_panels += 1
                continue
            check_rose(name(form), r, not shared)
            petals = [p for p in r.iter("%sg" % SVG) if p.get("class") == "petal"]
            check(len(petals) == int(root.get("data-sectors")),
                  "%s: %d petals for %s sectors" % (name(form), len(petals), root.get("data-sectors")))
            # Each petal is centred on its sector, in order clockwise from north.
            cx, cy = float(r.get("data-centre-x")), float(r.get("data-centre-y"))
            n = len(petals)
            for i, p in enumerate(petals):
                segment = p.find("%spath" % SVG)
                middle = render_check.middle_bearing(cx, cy, segment.get("d"))
                off = (middle - i * 360.0 / n + 180) % 360 - 180
                check(abs(off) < 0.05, "%s: petal %s centred at %.2f degrees" % (name(form), p.get("data-direction"), middle))
    failures.extend(rose_runs.failures)
    check(empty_panels >= 10, "only %d empty panels looked at" % empty_panels)
    # The codes split into eighths: fractional petals and segments.
    root = ET.fromstring(rose(windclim, examples, ["--sectors", "16"]))
    counts = [s.get("data-count") for s in root.iter("%spath" % SVG) if s.get("class") == "segment"]
    check(any("." in c for c in counts), "16 sectors: no segment holds a part of an hour")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def render(windclim, examples, renderer):
    program = render_check.find_browser() if renderer == "chromium" else shutil.which("rsvg-convert")
    if not program:
        print("skipped: %s is not installed" % renderer)
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as d:
        for i, form in enumerate(FORMS):
            svg = rose(windclim, examples, form)
            path = os.path.join(d, "rose%d.svg" % i)
            with open(path, "wb") as f:
                f.write(svg)
            root = ET.fromstring(svg)
            size = (round(float(root.get("width"))), round(float(root.get("height"))))
            png = os.path.join(d, "rose%d.png" % i)
            if renderer == "chromium":
                width, height, rows = render_check.render_chromium(program, path, png, size, os.path.join(d, "p%d" % i))
            else:
                width, height, rows = render_check.render_rsvg(program, svg, png)
            # Panels without hours are frames, with little ink.
            failures.extend(render_check.check_picture(form, svg, width, height, rows, 0, 20))


def output(windclim, examples):
    """The PNG and PDF that windclim draws through librsvg and cairo: their
    signature and size, and the PNG looked at as the rendered SVG is."""
    with tempfile.TemporaryDirectory() as d:
        for form in [[], ["--by", "season", "--sectors", "8"]]:
            svg = rose(windclim, examples, form)
            root = ET.fromstring(svg)
            size = (round(float(root.get("width"))), round(float(root.get("height"))))
            for extension in ("png", "pdf"):
                target = os.path.join(d, "rose." + extension)
                rose(windclim, examples, form, "-o", target)
                with open(target, "rb") as f:
                    data = f.read()
                leftovers = [n for n in os.listdir(d) if n.startswith("rose." + extension + ".")]
                check(not leftovers, "%s: temporary files left: %s" % (name(form), leftovers))
                if extension == "png":
                    check(png_size(data) == size, "%s: PNG of %s, the picture is %s" % (name(form), png_size(data), size))
                    width, height, rows = render_check.decode_png(data)
                    failures.extend(render_check.check_picture(form, svg, width, height, rows, 0))
                else:
                    box = "/MediaBox [ 0 0 %g %g ]" % (size[0] * 0.75, size[1] * 0.75)
                    check(data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF") and len(data) > 5000
                          and box.encode() in data,
                          "%s: not a PDF page of %s points (%d bytes)" % (name(form), box, len(data)))
            # The format named by --format goes to standard output.
            png = rose(windclim, examples, form, "--format", "png")
            check(png_size(png) == size, "%s: --format png on standard output: %s" % (name(form), png_size(png)))


def main():
    windclim, examples, what = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if what == "layout":
        layout(windclim, examples)
    elif what == "output":
        output(windclim, examples)
    else:
        render(windclim, examples, what)
    for f in failures[:40]:
        print("FAIL:", f)
    print("%s: %s" % (what, "failed" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
