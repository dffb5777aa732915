#!/usr/bin/env python3
"""Whole runs of windrose, checked against wfdist on the same input.

    rose_runs.py --wfdist W --windrose R --examples DIR CHECK

CHECK is one of:
  against_report  the petals, their segments and the calm circle carry the
                  frequencies of wfdist's frequency page, and are drawn at
                  the radii and bearings those frequencies give
  tables          --format csv and --format json carry wfdist's count and
                  frequency pages cell for cell
  layout          in every form of --sectors, --panels and --scale: no ring
                  label meets a petal, the calm circle, a compass letter or
                  another label, a ring without a label is named by the key,
                  each rose's rings fit its own petals (or the shared
                  scale's), the calm share stands in every centre, and a
                  panel without observations is a frame saying so
  options         --sectors, --hours, --calm-below, --panels and
                  --skip-inconsistent checked against wfdist runs on cards
                  chosen or changed the same way; --century, --units, and the
                  warnings of an empty or all-calm window
  errors          every run that wfdist ends on an error page or an error
                  report gives the same bytes on windrose's standard error,
                  nothing on its standard output, and exit status 1
  output          the picture is plain LF text; a full disk or a closed
                  standard output is a failure with a message
  xml             the pictures parse as XML under xmllint (skipped, status
                  77, when xmllint is not installed)
  real_data       the tables of the real card files (real/*.crd of the data
                  folder named by WEATHEROBS_REAL_DATA, which holds raw/ and
                  real/) against wfdist; cards that stop wfdist are left out
                  with --skip-inconsistent and from wfdist's cards alike
                  (skipped, status 77, without the folder)
"""

import argparse
import csv
import datetime
import decimal
import fractions
import io
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
SKIP = 77

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# --- inputs ---------------------------------------------------------------

OVERPUNCH = "}JKLMNOPQR"


def card(station, year, month, day, hour, direction, speed):
    """One 79-column card as the expansion writes it, CR LF at its end."""
    if isinstance(speed, str):
        speed_text = speed
    elif speed >= 100:
        speed_text = OVERPUNCH[(speed // 10) % 10] + str(speed % 10)
    else:
        speed_text = "%2d" % speed
    if isinstance(direction, str):
        direction_text = direction
    else:
        direction_text = "%02d" % direction if direction >= 0 else "%2d" % direction
    text = "%05d%02d%02d%02d%02d---" % (station, year, month, day, hour)
    text += " " * 22 + direction_text + speed_text
    return (text.ljust(78) + "0\r\n").encode("ascii")


def request(title, station, year, first, last, classes, limits="  1.5  3.1  5.1  8.2 10.8"):
    line2 = "%5d%2d%2d%2d%2d" % (station, year, first, last, classes)
    return ("%s\n%s\n%s\n" % (title, line2, limits)).encode("ascii")


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def generated_cards(station, year, months, seed, calm_every=0, extra=()):
    rng = Lcg(seed)
    out = b""
    hour = 0
    for month in months:
        for day in range(1, 4):
            for hour in range(0, 24, 3):
                if calm_every and rng.below(calm_every) == 0:
                    out += card(station, year, month, day, hour, 0, 0)
                else:
                    out += card(station, year, month, day, hour, 1 + rng.below(36), 1 + rng.below(30))
    for c in extra:
        out += c
    return out


def report_inputs(examples):
    """(name, request bytes, card bytes) of the runs compared with the report."""
    with open(os.path.join(examples, "wfdist.req"), "rb") as f:
        example_request = f.read()
    with open(os.path.join(examples, "cards.dat"), "rb") as f:
        example_cards = f.read()
    odd = (
        card(11111, 90, 5, 28, 0, 0, -3),   # direction 0, negative speed: code 0, not drawn
        card(11111, 90, 5, 28, 1, 45, 7),   # no direction code: counted, in no cell
        card(11111, 90, 5, 28, 2, 36, 0 + 12),
    )
    return [
        ("example, six classes", example_request, example_cards),
        ("one class", request("ONE CLASS ONLY", 22222, 91, 2, 4, 1), generated_cards(22222, 91, [2, 3, 4], 7, 5)),
        ("two classes", request("TWO & TWO <2>", 33333, 5, 6, 6, 2, "  4.0"), generated_cards(33333, 5, [6], 11, 9)),
        ("three classes, odd cards", request("ODD CARDS", 11111, 90, 4, 5, 3, "  2.0  5.0  9.0"),
         generated_cards(11111, 90, [3, 4, 5], 3, 4, odd)),
        ("no calms", request("NO CALMS", 44444, 99, 1, 12, 6), generated_cards(44444, 99, [1, 7, 12], 5)),
        ("empty window", request("EMPTY WINDOW", 55555, 77, 9, 3, 4), generated_cards(55555, 77, [1, 2], 1)),
        ("one direction", request("ALL NORTH", 66666, 66, 1, 1, 2, "  4.0"),
         b"".join(card(66666, 66, 1, 1, h, 36, 3) for h in range(4))),
    ]


# --- running ----------------------------------------------------------------

def run(program, args, stdin, cwd):
    p = subprocess.run([program] + args, input=stdin, cwd=cwd, capture_output=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def run_pair(programs, request_bytes, cards_bytes, args=None, files=None):
    """Runs wfdist and windrose in fresh folders on the same input."""
    results = []
    for program in programs:
        with tempfile.TemporaryDirectory() as d:
            if cards_bytes is not None:
                with open(os.path.join(d, "cards.dat"), "wb") as f:
                    f.write(cards_bytes)
            for name, content in (files or {}).items():
                with open(os.path.join(d, name), "wb") as f:
                    f.write(content)
            results.append(run(program, ["cards.dat"] if args is None else args, request_bytes, d))
    return results


# --- the report ---------------------------------------------------------------

ROW = re.compile(r"^\s*(?:>\s*)?(\d{1,2})((?:\s+[.0-9*]+)+)\s*$")


def as_frequency(text):
    if set(text) == {"*"}:
        return "1.000000"  # the only value an F7.6 field cannot hold
    return "0" + text if text.startswith(".") else text


def pages(report):
    """The count and frequency pages as data: counts[code] = [class counts...,
    row total], count_totals, frequencies[code] = [class frequencies..., row
    frequency], frequency_totals, calm, observations, calms."""
    text = report.decode("ascii").replace("\r", "").replace("\b", "")
    count_page, frequency_page_text = [p for p in text.split("\f") if "DIRECTION *" in p][:2]

    def table(page, convert):
        rows, totals = {}, None
        for line in page.split("\n"):
            if line.strip().startswith("TOTAL") and "DIRECTION" not in line:
                totals = [convert(v) for v in line.split()[1:]] if totals is None else totals
                continue
            m = ROW.match(line)
            if m and totals is None:
                rows[int(m.group(1))] = [convert(v) for v in m.group(2).split()]
        return rows, totals

    counts, count_totals = table(count_page, int)
    frequencies, frequency_totals = table(frequency_page_text, as_frequency)
    return {
        "counts": counts, "count_totals": count_totals,
        "frequencies": frequencies, "frequency_totals": frequency_totals,
        "calm": as_frequency(re.search(r"PERCENTAGE OF CALMS = \s*([.0-9]+)", frequency_page_text).group(1)),
        "observations": int(re.search(r"TOTAL NUMBER OF OBSERVATIONS =\s*(\d+)", count_page).group(1)),
        "calms": int(re.search(r"TOTAL NUMBER OF CALMS =\s*(\d+)", count_page).group(1)),
    }


def f32_text(count, total):
    """count / total rounded once to single precision, then to six decimals
    half away from zero, as the report prints it."""
    if total == 0:
        return "0.000000"
    value = fractions.Fraction(count, total)
    # The nearest single-precision value (ties to even) to the exact quotient.
    nearest = struct.unpack("f", struct.pack("f", float(value)))[0]
    candidates = [nearest, math.nextafter(nearest, math.inf), math.nextafter(nearest, -math.inf)]
    singles = [struct.unpack("f", struct.pack("f", c))[0] for c in candidates]
    best = min(singles, key=lambda c: (abs(fractions.Fraction(c) - value), c))
    return str(decimal.Decimal(best).quantize(decimal.Decimal("0.000001"), rounding=decimal.ROUND_HALF_UP))


def report_as_table(report_pages, n):
    """{code: (class counts, row total, class frequencies, row frequency)} of a report."""
    out = {}
    for code, counts in report_pages["counts"].items():
        freqs = report_pages["frequencies"][code]
        if n >= 2:
            out[code] = (counts[:n], counts[n], freqs[:n], freqs[n])
        else:
            out[code] = (counts[:1], counts[0], freqs[:1], freqs[0])
    return out


# --- the picture ----------------------------------------------------------------

PATH = re.compile(
    r"^M (\S+) (\S+) L (\S+) (\S+) A (\S+) (\S+) 0 0 1 (\S+) (\S+) L (\S+) (\S+) A (\S+) (\S+) 0 0 0 (\S+) (\S+) Z$")


def sector(d):
    """Inner radius, outer radius and the bearings of the two outer corners."""
    m = PATH.match(d)
    if not m:
        return None
    v = [float(x) for x in m.groups()]
    return {"from": (v[0], v[1]), "outer_from": (v[2], v[3]), "outer_radius": v[4],
            "outer_to": (v[6], v[7]), "inner_to": (v[8], v[9]), "inner_radius": v[10]}


def bearing(cx, cy, point):
    return math.degrees(math.atan2(point[0] - cx, cy - point[1])) % 360


def check_rose(name, root, rose, expected, calm):
    """The petals of one rose against the expected {direction: (class
    frequencies, row frequency)} and calm fraction, in number and in place."""
    n = int(root.get("data-classes"))
    observations = int(rose.get("data-observations"))
    cx, cy = float(rose.get("data-centre-x")), float(rose.get("data-centre-y"))
    r0, outer = float(rose.get("data-calm-radius")), float(rose.get("data-outer-radius"))
    top = float(root.get("data-outer-frequency"))
    per_unit = (outer - r0) / top

    petals = rose.findall(".//%sg[@class='petal']" % SVG)
    check(len(petals) == len(expected), "%s: %d petals, expected %d" % (name, len(petals), len(expected)))
    for petal in petals:
        code = int(petal.get("data-direction"))
        if not check(code in expected, "%s: a petal of direction %d" % (name, code)):
            continue
        freqs, row_frequency = expected[code]
        segments = petal.findall("%spath[@class='segment']" % SVG)
        if not check(len(segments) == n, "%s: code %d has %d segments" % (name, code, len(segments))):
            continue
        check(petal.get("data-frequency") == row_frequency,
              "%s: code %d petal %s, expected %s" % (name, code, petal.get("data-frequency"), row_frequency))
        cumulative = 0
        last = None
        for k, seg in enumerate(segments, start=1):
            check(int(seg.get("data-class")) == k, "%s: code %d segment order" % (name, code))
            check(seg.get("data-frequency") == freqs[k - 1],
                  "%s: code %d class %d: picture %s, expected %s"
                  % (name, code, k, seg.get("data-frequency"), freqs[k - 1]))
            s = sector(seg.get("d"))
            if not check(s is not None, "%s: code %d class %d: path %r" % (name, code, k, seg.get("d"))):
                continue
            inner_expected = r0 + per_unit * (cumulative / observations if observations else 0)
            cumulative += int(seg.get("data-count"))
            outer_expected = r0 + per_unit * (cumulative / observations if observations else 0)
            check(abs(s["inner_radius"] - inner_expected) < 0.011 and abs(s["outer_radius"] - outer_expected) < 0.011,
                  "%s: code %d class %d drawn from %.2f to %.2f, expected %.2f to %.2f"
                  % (name, code, k, s["inner_radius"], s["outer_radius"], inner_expected, outer_expected))
            centre_bearing = (bearing(cx, cy, s["outer_from"]) + bearing(cx, cy, s["outer_to"])
                              + (360 if code == 36 else 0)) / 2 % 360
            if s["outer_radius"] > r0 + 1:
                check(abs(centre_bearing - (code * 10) % 360) < 0.1,
                      "%s: code %d drawn at bearing %.2f" % (name, code, centre_bearing))
            last = s
        if last is not None:
            check(abs(last["outer_radius"] - (r0 + per_unit * float(row_frequency))) < per_unit * 5e-7 + 0.011,
                  "%s: code %d petal length %.2f, frequency %s" % (name, code, last["outer_radius"], row_frequency))
    calm_group = rose.find(".//%sg[@class='calm']" % SVG)
    check(calm_group is not None and calm_group.get("data-frequency") == calm,
          "%s: calm %s, expected %s" % (name, calm_group.get("data-frequency") if calm_group is not None else None, calm))
    return max([float(v[1]) for v in expected.values()] + [0])


def check_against_report(name, report, svg_bytes, request_bytes):
    p = pages(report)
    if not check(len(p["frequencies"]) == 36, "%s: %d frequency rows in the report" % (name, len(p["frequencies"]))):
        return
    root = ET.fromstring(svg_bytes)
    n = int(root.get("data-classes"))
    expected = {code: (v[2], v[3]) for code, v in report_as_table(p, n).items()}
    roses = root.findall("%sg[@class='rose']" % SVG)
    if not check(len(roses) == 1, "%s: %d roses" % (name, len(roses))):
        return
    longest = check_rose(name, root, roses[0], expected, p["calm"])
    top = float(root.get("data-outer-frequency"))
    check(longest <= top + 1e-6 and top <= max(0.001, 2 * longest) + 1e-9,
          "%s: rings up to %s for a longest petal of %s" % (name, top, longest))

    # The heading: the title as typed, the station, the year and the window.
    lines = request_bytes.decode("ascii").split("\n")
    title = lines[0][:28].rstrip()
    texts = ["".join(t.itertext()) for t in root.iter("%stext" % SVG)]
    check(title in texts, "%s: title %r not among %r" % (name, title, texts[:4]))
    station = int(lines[1][0:5])
    year = int(lines[1][5:7])
    check(any(t.startswith("STATION %05d   YEAR %d" % (station, default_year(year))) for t in texts),
          "%s: no station and four-digit year in the heading: %r" % (name, texts[:4]))
    check(any(t == "OBSERVATIONS %d" % p["observations"] for t in texts), "%s: no observation count" % name)
    legend = root.findall(".//%srect[@class='swatch']" % SVG)
    check(len(legend) == n, "%s: %d legend entries for %d classes" % (name, len(legend), n))


def default_year(two_digits):
    """The four-digit year windrose shows without --century."""
    now = datetime.datetime.now(datetime.timezone.utc).year % 100
    return (2000 if two_digits <= now else 1900) + two_digits


def against_report(args):
    for name, request_bytes, cards_bytes in report_inputs(args.examples):
        (ws, wout, werr), (rs, rout, rerr) = run_pair([args.wfdist, args.windrose], request_bytes, cards_bytes)
        if not check(ws == 0 and werr == b"", "%s: wfdist ended %d %r" % (name, ws, werr)):
            continue
        # An empty window draws with a warning (checked under options).
        quiet = rerr == b"" or (name == "empty window" and rerr.startswith(b"windrose: warning: "))
        if not check(rs == 0 and quiet, "%s: windrose ended %d %r" % (name, rs, rerr)):
            continue
        check_against_report(name, wout, rout, request_bytes)


# --- the layout of the roses -------------------------------------------------------

# The forms the renderers draw, the manual's night winds in knots, and panels
# on a shared scale.
LAYOUT_FORMS = [[], ["--sectors", "12"], ["--panels", "months"], ["--panels", "seasons"],
                ["--panels", "months", "--sectors", "12"], ["--panels=seasons", "--sectors=12"],
                ["--hours", "18-05", "--sectors", "12", "--panels", "months", "--units", "knots"],
                ["--panels", "months", "--scale", "shared"]]

# Advance widths of sans-serif glyphs in em, as wide as the common faces draw them.
ADVANCE = dict({d: 0.636 for d in "0123456789"}, **{".": 0.318, "%": 0.950, " ": 0.318})


def text_box(text, x, baseline, size):
    """The ink of a text anchored in its middle, with its white halo of 1.5."""
    width = sum(ADVANCE.get(c, 0.75) for c in text) * size + 3
    return (x - width / 2, baseline - 0.73 * size - 1.5, x + width / 2, baseline + 0.02 * size + 1.5)


def segment_polygon(cx, cy, d):
    """The outline of a petal segment, its arcs in steps of half a degree; None
    for a segment of no area."""
    s = sector(d)
    if s is None or s["outer_radius"] - s["inner_radius"] < 0.01:
        return None
    a0 = bearing(cx, cy, s["outer_from"])
    span = (bearing(cx, cy, s["outer_to"]) - a0) % 360
    steps = max(2, int(span / 0.5) + 1)
    angles = [math.radians(a0 + span * i / steps) for i in range(steps + 1)]
    outer = [(cx + s["outer_radius"] * math.sin(a), cy - s["outer_radius"] * math.cos(a)) for a in angles]
    inner = [(cx + s["inner_radius"] * math.sin(a), cy - s["inner_radius"] * math.cos(a)) for a in reversed(angles)]
    return outer + inner


def point_in_polygon(p, polygon):
    inside = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > p[1]) != (y2 > p[1]) and p[0] < x1 + (p[1] - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def segments_cross(a, b, c, d):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0


def box_meets_polygon(box, polygon):
    left, top, right, bottom = box
    corners = [(left, top), (right, top), (right, bottom), (left, bottom)]
    if any(left < x < right and top < y < bottom for x, y in polygon):
        return True
    if any(point_in_polygon(c, polygon) for c in corners):
        return True
    box_edges = list(zip(corners, corners[1:] + corners[:1]))
    return any(segments_cross(p, q, c, d) for p, q in zip(polygon, polygon[1:] + polygon[:1]) for c, d in box_edges)


def boxes_meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def box_meets_circle(box, cx, cy, r):
    nx, ny = min(max(cx, box[0]), box[2]), min(max(cy, box[1]), box[3])
    return math.hypot(nx - cx, ny - cy) < r


def petal_longest(rose):
    return max([float(p.get("data-frequency")) for p in rose.iter("%sg" % SVG) if p.get("class") == "petal"] + [0])


def fits(longest, top):
    """Rings of 1, 2 or 5 steps reach the longest petal and less than twice it."""
    return longest <= top + 1e-6 and top <= max(0.001, 2 * longest) + 1e-9


def check_rose_layout(name, rose, own_scale):
    """The rings of one rose are labelled off its petals (or named by the
    key), its calm share stands in its centre, and an empty one is a frame."""
    cx, cy = float(rose.get("data-centre-x")), float(rose.get("data-centre-y"))
    r0 = float(rose.get("data-calm-radius"))
    observations = int(rose.get("data-observations"))
    petals = [p for p in (segment_polygon(cx, cy, s.get("d")) for s in rose.iter("%spath" % SVG)
                          if s.get("class") == "segment") if p]
    rings = [c.get("data-percent") for c in rose.iter("%scircle" % SVG) if c.get("class") == "ring"]
    texts = {"".join(t.itertext()) for t in rose.iter("%stext" % SVG)}
    if observations == 0 and rose.get("data-panel"):
        check(not petals and not rings and "NO OBSERVATIONS" in texts
              and rose.find(".//%srect[@class='empty-frame']" % SVG) is not None,
              "%s: the empty panel %s is not a frame saying NO OBSERVATIONS" % (name, rose.get("data-panel")))
        return
    top, longest = float(rose.get("data-outer-frequency")), petal_longest(rose)
    check(not own_scale or fits(longest, top),
          "%s %s: rings up to %s for a longest petal of %s" % (name, rose.get("data-panel"), top, longest))
    compass = []
    for g in rose.iter("%sg" % SVG):
        if g.get("class") == "compass":
            size = float(g.get("font-size"))
            compass += [text_box(t.text, float(t.get("x")), float(t.get("y")), size) for t in g.iter("%stext" % SVG)]
    labelled, boxes = set(), []
    for g in rose.iter("%sg" % SVG):
        if g.get("class") != "ring-labels":
            continue
        size = float(g.get("font-size"))
        for t in g.iter("%stext" % SVG):
            box = text_box(t.text, float(t.get("x")), float(t.get("y")), size)
            where = "%s %s: ring label %s at (%s, %s)" % (name, rose.get("data-panel") or "", t.text, t.get("x"), t.get("y"))
            check(not any(box_meets_polygon(box, p) for p in petals), where + " meets a petal")
            check(not box_meets_circle(box, cx, cy, r0), where + " meets the calm circle")
            check(not any(boxes_meet(box, b) for b in boxes + compass), where + " meets another label")
            labelled.add(t.text)
            boxes.append(box)
    key = [t for t in rose.iter("%stext" % SVG) if t.get("class") == "ring-key"]
    if set(rings) - labelled:
        check(len(key) == 1 and key[0].text == "RINGS EVERY " + rings[0],
              "%s: rings %s unlabelled and no key" % (name, sorted(set(rings) - labelled)))
    check(labelled <= set(rings), "%s: labels %s of no ring" % (name, sorted(labelled - set(rings))))
    calm = rose.find(".//%sg[@class='calm']" % SVG)
    share = "%.2f%%" % (float(calm.get("data-frequency")) * 100)
    inside = [t for t in calm.iter("%stext" % SVG)
              if share in t.text and math.hypot(float(t.get("x")) - cx, float(t.get("y")) - cy) < r0]
    check(len(inside) == 1, "%s %s: the calm share %s is not in the centre" % (name, rose.get("data-panel"), share))


def layout(args):
    with open(os.path.join(args.examples, "wfdist.req"), "rb") as f:
        example_request = f.read()
    with open(os.path.join(args.examples, "cards.dat"), "rb") as f:
        example_cards = f.read()
    # February holds no card: its panel is empty.
    gap_request = request("A MONTH WITHOUT CARDS", 12121, 92, 1, 3, 4)
    gap_cards = generated_cards(12121, 92, [1, 3], 5, 6)
    runs = [(" ".join(form) or "(default)", example_request, example_cards, form) for form in LAYOUT_FORMS]
    runs.append(("a month without cards", gap_request, gap_cards, ["--panels", "months"]))
    for name, req, cards, form in runs:
        (status, svg, err), = run_pair([args.windrose], req, cards, form + ["cards.dat"])
        if not check(status == 0, "%s: status %d %r" % (name, status, err)):
            continue
        root = ET.fromstring(svg)
        roses = [r for r in root.iter("%sg" % SVG) if r.get("class") == "rose"]
        shared = "--scale" in form
        for rose in roses:
            check_rose_layout(name, rose, not shared)
        if shared:
            tops = {r.get("data-outer-frequency") for r in roses}
            check(len(tops) == 1 and tops == {root.get("data-outer-frequency")}
                  and fits(max(petal_longest(r) for r in roses), float(tops.pop())),
                  "%s: the shared scale %s" % (name, sorted(tops)))


# --- the tables ------------------------------------------------------------------

def csv_tables(text):
    """{panel: {"rows": {direction: row}, "calm": row, "total": row,
    "observations": row}} with row = (class counts, total, class
    frequencies, frequency total), and the header."""
    reader = csv.reader(io.StringIO(text.decode("ascii")))
    header = next(reader)
    n = (len(header) - 5) // 2
    out = {}
    for row in reader:
        panel, direction = row[0], row[1]
        cells = row[3:]
        # The calm and observations rows have no class cells.
        counts = [int(v) for v in cells[:n]] if any(cells[:n]) else None
        freqs = cells[n + 1:2 * n + 1] if any(cells[n + 1:2 * n + 1]) else None
        entry = (counts, int(cells[n]), freqs, cells[2 * n + 1])
        table = out.setdefault(panel, {"rows": {}})
        if direction.isdigit():
            table["rows"][int(direction) // 10] = entry
            table.setdefault("codes", {})[int(direction) // 10] = [int(c) for c in row[2].split()]
        else:
            table[direction] = entry
    return header, out


def json_table_rows(table):
    """The same shape from a table of the JSON output."""
    six = lambda v: "%.6f" % v
    rows = {s["direction"] // 10: (s["counts"], s["total"], [six(f) for f in s["frequencies"]], six(s["frequency"]))
            for s in table["sectors"]}
    return {
        "rows": rows,
        "codes": {s["direction"] // 10: s["codes"] for s in table["sectors"]},
        "calm": (None, table["calm"]["count"], None, six(table["calm"]["frequency"])),
        "total": (table["totals"]["counts"], table["totals"]["total"],
                  [six(f) for f in table["totals"]["frequencies"]], six(table["totals"]["frequency"])),
        "observations": (None, table["observations"], None, None),
    }


def expected_table(report, n, sectors=36):
    """What the table of a rose must hold, from wfdist's report: 36 rows as
    printed, or 12 of three whole codes centred on north."""
    p = pages(report)
    by_code = report_as_table(p, n)
    observations = p["observations"]
    rows, codes = {}, {}
    step = 36 // sectors
    for centre in range(step, 37, step):
        members = [(centre + offset - 1) % 36 + 1 for offset in range(-(step // 2), step // 2 + 1)]
        counts = [sum(by_code[c][0][k] for c in members) for k in range(n)]
        total = sum(counts)
        if sectors == 36:
            freqs, row_frequency = by_code[centre][2], by_code[centre][3]
        else:
            freqs = [f32_text(c, observations) for c in counts]
            row_frequency = f32_text(total, observations)
        rows[centre], codes[centre] = (counts, total, freqs, row_frequency), members
    totals = p["count_totals"]
    total_frequencies = ["1.000000" if set(v) == {"*"} else v for v in p["frequency_totals"]]
    return {
        "rows": rows, "codes": codes,
        "calm": (None, p["calms"], None, p["calm"]),
        "total": (totals, sum(totals), total_frequencies, f32_text(sum(totals), observations)),
        "observations": (None, observations, None, None),
    }, p


def compare_tables(name, got, want):
    check(got["codes"] == want["codes"], "%s: sector codes %r, expected %r" % (name, got["codes"], want["codes"]))
    for direction, row in want["rows"].items():
        check(got["rows"].get(direction) == row,
              "%s: direction %d: %r, expected %r" % (name, direction, got["rows"].get(direction), row))
    check(len(got["rows"]) == len(want["rows"]), "%s: %d rows" % (name, len(got["rows"])))
    for key in ("calm", "total"):
        check(got[key] == want[key], "%s: %s row %r, expected %r" % (name, key, got[key], want[key]))
    check(got["observations"][1] == want["observations"][1],
          "%s: observations %r, expected %r" % (name, got["observations"], want["observations"]))


def windrose_tables(args, request_bytes, cards_bytes, options):
    """The table of one windrose run, from its CSV and from its JSON (checked
    to agree), with the JSON document."""
    (cs, cout, cerr), = run_pair([args.windrose], request_bytes, cards_bytes, options + ["--format", "csv", "cards.dat"])
    (js, jout, jerr), = run_pair([args.windrose], request_bytes, cards_bytes, options + ["--format=json", "cards.dat"])
    check(cs == 0 and js == 0, "windrose %s: status %d and %d: %r" % (options, cs, js, cerr))
    check(cerr == jerr, "windrose %s: CSV and JSON runs wrote different messages" % options)
    _, by_panel = csv_tables(cout)
    document = json.loads(jout)
    tables = {"window": json_table_rows(document["table"])}
    for p in document["panels"]:
        tables[p["name"]] = json_table_rows(p["table"])
    check(set(tables) == set(by_panel), "windrose %s: panels %r in JSON, %r in CSV" % (options, sorted(tables), sorted(by_panel)))
    for key, table in tables.items():
        compare_tables("CSV against JSON %s %s" % (options, key), by_panel.get(key, {"rows": {}, "codes": {}, "calm": None, "total": None, "observations": (None, None)}), table)
    return tables, document, cerr


def tables(args):
    for name, request_bytes, cards_bytes in report_inputs(args.examples):
        n = int(request_bytes.split(b"\n")[1][11:13])
        (ws, wout, werr), = run_pair([args.wfdist], request_bytes, cards_bytes)
        for sectors in (36, 12):
            got, document, _ = windrose_tables(args, request_bytes, cards_bytes, ["--sectors", str(sectors)])
            want, p = expected_table(wout, n, sectors)
            compare_tables("%s, %d sectors" % (name, sectors), got["window"], want)
            check(document["observations"] == p["observations"] and document["calms"] == p["calms"]
                  and document["records"] == p["observations"], "%s: JSON counts %r" % (name, document))
            line2 = request_bytes.split(b"\n")[1].decode()
            check(document["request"]["station"] == int(line2[0:5]) and document["request"]["classes"] == n
                  and document["window"]["station"] == "%05d" % int(line2[0:5])
                  and document["window"]["year"] == default_year(int(line2[5:7]))
                  and len(document["class_labels"]) == n and document["sector_count"] == sectors,
                  "%s: JSON request and window %r %r" % (name, document["request"], document["window"]))


# --- the options against wfdist ---------------------------------------------------

def hourly_cards(station, year, months, seed, odd=()):
    """Every hour of three days a month; `odd` maps a card index to (direction,
    speed) to put there instead."""
    rng = Lcg(seed)
    out, index = [], 0
    for month in months:
        for day in range(1, 4):
            for hour in range(24):
                direction, speed = (0, 0) if rng.below(9) == 0 else (1 + rng.below(36), 1 + rng.below(25))
                direction, speed = dict(odd).get(index, (direction, speed))
                out.append((month, day, hour, direction, speed))
                index += 1
    return out


def cards_of(station, year, rows):
    return b"".join(card(station, year, m, d, h, di, sp) for (m, d, h, di, sp) in rows)


def options(args):
    station, year = 4321, 93
    limits = "  2.0  4.0  8.0"
    req = request("OPTIONS", station, year, 1, 12, 4, limits)
    rows = hourly_cards(station, year, [1, 2, 4, 7, 10, 12], 17)

    def wfdist_of(selected, first=1, last=12):
        (s, out, err), = run_pair([args.wfdist], request("OPTIONS", station, year, first, last, 4, limits),
                                  cards_of(station, year, selected))
        check(s == 0 and err == b"", "wfdist on chosen cards: %d %r" % (s, err))
        return out

    # --hours, with a range past midnight and a plain one.
    for hours, keep in (("22-04", lambda h: h >= 22 or h <= 4), ("06-17", lambda h: 6 <= h <= 17)):
        got, document, err = windrose_tables(args, req, cards_of(station, year, rows), ["--hours", hours])
        want, _ = expected_table(wfdist_of([r for r in rows if keep(r[2])]), 4)
        compare_tables("--hours " + hours, got["window"], want)
        check(document["left_out"]["other_hours"] == sum(1 for r in rows if not keep(r[2]))
              and document["window"]["hours"] == hours, "--hours %s: %r" % (hours, document["left_out"]))
        check(err == b"", "--hours %s: %r" % (hours, err))

    # --calm-below: 5 knots is 2.5722 m/s; every wind below 2.6 m/s is a calm.
    got, document, _ = windrose_tables(args, req, cards_of(station, year, rows), ["--calm-below", "2.6"])
    calmed = [(m, d, h, 0, 0) if sp * 0.51444 < 2.6 else (m, d, h, di, sp) for (m, d, h, di, sp) in rows]
    want, _ = expected_table(wfdist_of(calmed), 4)
    compare_tables("--calm-below 2.6", got["window"], want)
    check(document["window"]["calm_below_mps"] == 2.6, "--calm-below: %r" % document["window"])

    # --panels: each month, and each season, is wfdist's window of those months.
    got, document, _ = windrose_tables(args, req, cards_of(station, year, rows), ["--panels", "months", "--sectors", "12"])
    check([p["name"] for p in document["panels"]] == ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG",
                                                      "SEP", "OCT", "NOV", "DEC"], "--panels months: names")
    for m, month_name in ((1, "JAN"), (4, "APR"), (3, "MAR")):
        want, _ = expected_table(wfdist_of(rows, m, m), 4, 12)
        compare_tables("--panels months %s" % month_name, got[month_name], want)
    got, document, _ = windrose_tables(args, request("OPTIONS", station, year, 2, 10, 4, limits),
                                       cards_of(station, year, rows), ["--panels", "seasons"])
    check([(p["name"], p["months"]) for p in document["panels"]]
          == [("DJF", [2]), ("MAM", [3, 4, 5]), ("JJA", [6, 7, 8]), ("SON", [9, 10])],
          "--panels seasons within FEB-OCT: %r" % [(p["name"], p["months"]) for p in document["panels"]])
    for season, months in (("DJF", [2]), ("MAM", [3, 4, 5]), ("SON", [9, 10])):
        want, _ = expected_table(wfdist_of([r for r in rows if r[0] in months], 1, 12), 4)
        compare_tables("--panels seasons %s" % season, got[season], want)

    # --skip-inconsistent: the rest is wfdist on the cards without them.
    odd = {30: (0, 7), 31: (27, 0), 200: (0, 3)}
    bad_rows = hourly_cards(station, year, [1, 2, 4, 7, 10, 12], 17, odd.items())
    got, document, err = windrose_tables(args, req, cards_of(station, year, bad_rows), ["--skip-inconsistent"])
    want, _ = expected_table(wfdist_of([r for i, r in enumerate(bad_rows) if i not in odd]), 4)
    compare_tables("--skip-inconsistent", got["window"], want)
    first = "station 04321, 1993-01-02 hour 06, line 31"
    check(err == ("windrose: 3 cards left out whose direction and speed disagree; the first: %s "
                  "(speed 7, direction 0)\n" % first).encode(), "--skip-inconsistent: %r" % err)
    check(document["left_out"] == {"inconsistent": 3, "first_inconsistent": first, "other_hours": 0},
          "--skip-inconsistent: %r" % document["left_out"])
    (s, svg, err2), = run_pair([args.windrose], req, cards_of(station, year, bad_rows), ["--skip-inconsistent", "cards.dat"])
    texts = ["".join(t.itertext()) for t in ET.fromstring(svg).iter("%stext" % SVG)]
    check(s == 0 and err2 == err and "INCONSISTENT HOURS LEFT OUT 3" in texts and "FIRST: LINE 31, STATION 04321" in texts,
          "--skip-inconsistent picture: %d %r" % (s, texts[-8:]))
    # Without the option the run stops on wfdist's page, as before.
    (s, out, err3), = run_pair([args.windrose], req, cards_of(station, year, bad_rows))
    check(s == 1 and out == b"" and b"BOTH DIRECTION AND SPEED MUST BE ZERO IF EITHER ARE" in err3,
          "inconsistent without the option: %d %r" % (s, err3[:200]))
    # The hours come before the stop: inconsistent cards of hours not kept
    # (6, 7 and 8 o'clock) stop nothing and are left out as other hours.
    night = lambda h: h >= 22 or h <= 4
    got, document, err = windrose_tables(args, req, cards_of(station, year, bad_rows), ["--hours", "22-04"])
    want, _ = expected_table(wfdist_of([r for r in bad_rows if night(r[2])]), 4)
    compare_tables("--hours 22-04 over inconsistent cards", got["window"], want)
    check(err == b"" and document["left_out"]["inconsistent"] == 0
          and document["left_out"]["other_hours"] == sum(1 for r in bad_rows if not night(r[2])),
          "--hours 22-04 over inconsistent cards: %r %r" % (err, document["left_out"]))
    # The stop comes before --calm-below: a card of speed 3 and direction 0
    # is left out, not made a calm.
    got, document, _ = windrose_tables(args, req, cards_of(station, year, bad_rows),
                                       ["--skip-inconsistent", "--calm-below", "2.6"])
    calmed = [(m, d, h, 0, 0) if sp * 0.51444 < 2.6 else (m, d, h, di, sp)
              for i, (m, d, h, di, sp) in enumerate(bad_rows) if i not in odd]
    want, _ = expected_table(wfdist_of(calmed), 4)
    compare_tables("--skip-inconsistent --calm-below 2.6", got["window"], want)
    check(document["left_out"]["inconsistent"] == 3, "--skip-inconsistent --calm-below: %r" % document["left_out"])

    # The year: --century, or 20yy up to this year and 19yy after it.
    this_year = datetime.datetime.now(datetime.timezone.utc).year % 100
    for two_digits in sorted({this_year, (this_year + 1) % 100, 88, 5}):
        yreq = request("YEARS", station, two_digits, 1, 12, 4, limits)
        ycards = cards_of(station, two_digits, rows[:10])
        for century, expected in ((None, default_year(two_digits)), ("19", 1900 + two_digits), ("20", 2000 + two_digits)):
            extra = ["--century", century] if century else []
            _, document, _ = windrose_tables(args, yreq, ycards, extra)
            check(document["window"]["year"] == expected, "year %02d with %r: %r" % (two_digits, extra, document["window"]))
    check(default_year(this_year) == 2000 + this_year and default_year((this_year + 1) % 100) in (1900 + (this_year + 1) % 100, 2000),
          "the default century")

    # --units: the legend and the headers convert, the counts do not.
    header, by_panel = csv_tables(run_pair([args.windrose], req, cards_of(station, year, rows),
                                           ["--units", "knots", "--format", "csv", "cards.dat"])[0][1])
    check(header[3:8] == ["count <3.9 knots", "count 3.9-7.8 knots", "count 7.8-15.6 knots", "count >=15.6 knots", "count total"],
          "--units knots: header %r" % header)

    # An empty window and an all-calm window still draw, with a warning.
    for label, creq, ccards, warning in (
            ("empty", request("EMPTY", station, year, 9, 3, 4, limits), cards_of(station, year, rows),
             b"windrose: warning: no observation in the window SEP-MAR 1993: the rose is empty\n"),
            ("all calm", req, cards_of(station, year, [(1, 1, h, 0, 0) for h in range(5)]),
             b"windrose: warning: every observation in the window JAN-DEC 1993 is calm: the rose has no petals\n")):
        (s, svg, err), = run_pair([args.windrose], creq, ccards)
        check(s == 0 and err == warning, "%s window: %d %r" % (label, s, err))
        check(svg.endswith(b"</svg>\n") and svg.count(b'class="petal"') == 36, "%s window: no picture" % label)


def wfdist_int(text):
    """An integer field as wfdist reads it: blanks ignored, empty is 0; None
    when it is no number (an overpunched speed)."""
    t = text.replace(" ", "")
    if t in ("", "+", "-"):
        return 0
    try:
        return int(t)
    except ValueError:
        return None


def real_data(args):
    root = os.environ.get("WEATHEROBS_REAL_DATA")
    if not root:
        print("skipped: WEATHEROBS_REAL_DATA is not set (the data folder holding raw/ and real/)")
        sys.exit(SKIP)
    paths = sorted(f for f in os.listdir(os.path.join(root, "real")) if f.endswith(".crd")) \
        if os.path.isdir(os.path.join(root, "real")) else []
    if not paths:
        print("skipped: no card files (*.crd) in %s" % os.path.join(root, "real"))
        sys.exit(SKIP)
    for name in paths:
        with open(os.path.join(root, "real", name), "rb") as f:
            cards = f.read()
        lines = cards.split(b"\r\n")
        if not lines[-1]:
            lines.pop()
        station, year = int(lines[0][0:5]), int(lines[0][5:7])
        req = request("REAL " + name[:23], station, year, 1, 12, 6)
        consistent, left_out = [], 0
        for line in lines:
            text = line.decode("latin-1")
            direction, speed = wfdist_int(text[38:40]), wfdist_int(text[40:42])
            if direction is None or speed is None:
                break  # a card wfdist cannot read: neither program gets past it
            if (speed == 0 and direction > 0) or (speed > 0 and direction == 0):
                left_out += 1
                continue
            consistent.append(line + b"\r\n")
        kept = b"".join(consistent)
        (ws, wout, werr), = run_pair([args.wfdist], req, kept)
        if not check(ws == 0 and b"INPUT SUMMARY" in wout, "%s: wfdist on the consistent cards: %d %r" % (name, ws, werr)):
            continue
        for sectors in (36, 12):
            got, document, err = windrose_tables(args, req, cards, ["--skip-inconsistent", "--sectors", str(sectors)])
            want, _ = expected_table(wout, 6, sectors)
            compare_tables("%s, %d sectors" % (name, sectors), got["window"], want)
            check(document["left_out"]["inconsistent"] == left_out,
                  "%s: %d left out, expected %d" % (name, document["left_out"]["inconsistent"], left_out))
        print("%s: %d cards, %d left out as inconsistent" % (name, len(lines), left_out))


# --- the errors -------------------------------------------------------------------

def error_cases(examples):
    good = request("ERRORS", 12345, 88, 1, 12, 3, "  2.0  5.0  9.0")
    cards = b"".join(card(12345, 88, 1, 1, h, 9, 5) for h in range(3))
    return [
        # (name, request, cards or None, arguments or None for "cards.dat")
        ("bad class count 0", request("BAD", 12345, 88, 1, 12, 0), cards, None),
        ("bad class count 7", request("BAD", 12345, 88, 1, 12, 7), cards, None),
        ("bad class count -1", b"BAD\n123458801120-1\n", cards, None),
        ("station mismatch", good, b"".join(card(54321, 88, 1, 1, h, 9, 5) for h in range(3)), None),
        ("year mismatch", good, b"".join(card(12345, 87, 1, 1, h, 9, 5) for h in range(3)), None),
        ("speed without direction", good, cards + card(12345, 88, 2, 1, 0, 0, 7), None),
        ("direction without speed", good, cards + card(12345, 88, 2, 1, 0, 27, 0), None),
        ("overpunched speed", good, cards + card(12345, 88, 2, 1, 0, 27, 105), None),
        ("letter in the request", b"LETTER\n12345X801120 3\n  2.0\n", cards, None),
        ("letter in the limits", b"LETTER\n1234588011203\n  2.0  A.0\n", cards, None),
        ("missing request line", b"SHORT\n1234588011203\n", cards, None),
        ("empty request", b"", cards, None),
        ("empty card file", good, b"", None),
        ("missing card file", good, None, ["absent.dat"]),
        ("card file is a folder", good, None, ["."]),
        ("prompt at the end of the input", good, cards, []),
    ]


def errors(args):
    for name, request_bytes, cards_bytes, arguments in error_cases(args.examples):
        (ws, wout, werr), (rs, rout, rerr) = run_pair([args.wfdist, args.windrose], request_bytes,
                                                      cards_bytes, arguments)
        check(rs == 1, "%s: windrose exit status %d, expected 1" % (name, rs))
        check(rout == b"", "%s: windrose wrote %r on standard output" % (name, rout[:200]))
        # What wfdist shows on its console and reports on standard error,
        # windrose shows on standard error, its console.
        check(rerr == wout + werr, "%s: windrose standard error %r, wfdist wrote %r then %r"
              % (name, rerr[:300], wout[:300], werr[:300]))
        check(b"Stop - Program terminated." in rerr or b"run-time error F" in rerr,
              "%s: neither a stop nor an error report: %r" % (name, rerr[:300]))

    # A name typed at the prompt: the prompt goes to standard error, the
    # picture is the one drawn with the name as an argument.
    req = request("PROMPTED", 12345, 88, 1, 12, 3, "  2.0  5.0  9.0")
    cards = b"".join(card(12345, 88, 1, 1, h, 9 * (h % 4 + 1), 5 + h) for h in range(8))
    (s1, out1, err1), = run_pair([args.windrose], req + b"cards.dat\r\n", cards, [])
    (s2, out2, err2), = run_pair([args.windrose], req, cards)
    check(s1 == 0 and s2 == 0, "prompt: exit statuses %d and %d" % (s1, s2))
    check(err1 == b"File name missing or blank - please enter file name\r\nUNIT 7? ",
          "prompt: standard error %r" % err1)
    check(out1 == out2 and out1.startswith(b"<?xml"), "prompt: the picture differs from the argument run")


# --- the output -------------------------------------------------------------------

def output(args):
    name, req, cards = report_inputs(args.examples)[0]
    (status, svg, err), = run_pair([args.windrose], req, cards)
    check(status == 0 and err == b"", "example: status %d, %r" % (status, err))
    check(b"\r" not in svg, "the picture has a CR")
    check(svg.endswith(b"</svg>\n"), "the picture does not end with </svg> and LF")
    check(all(b == 10 or 32 <= b < 127 for b in svg), "the picture is not plain ASCII text")
    again = run_pair([args.windrose], req, cards)[0][1]
    check(again == svg, "two runs on the same input drew different pictures")

    if os.path.exists("/dev/full"):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "cards.dat"), "wb") as f:
                f.write(cards)
            with open("/dev/full", "wb") as full:
                p = subprocess.run([args.windrose, "cards.dat"], input=req, cwd=d, stdout=full,
                                   stderr=subprocess.PIPE, timeout=60)
            check(p.returncode != 0, "full disk: exit status 0")
            check(b"could not be written to standard output" in p.stderr
                  and b"No space left on device" in p.stderr, "full disk: message %r" % p.stderr)

    # A closed standard output: the card file must not take its place.
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "cards.dat")
        with open(path, "wb") as f:
            f.write(cards)
        p = subprocess.run(["sh", "-c", 'exec "$0" cards.dat >&-', args.windrose], input=req, cwd=d,
                           stderr=subprocess.PIPE, timeout=60)
        check(p.returncode != 0, "closed standard output: exit status 0")
        check(b"could not be written" in p.stderr, "closed standard output: message %r" % p.stderr)
        with open(path, "rb") as f:
            check(f.read() == cards, "closed standard output: the card file was changed")


def xml(args):
    xmllint = shutil.which("xmllint")
    if not xmllint:
        print("skipped: xmllint is not installed (Debian package libxml2-utils)")
        sys.exit(SKIP)
    for name, req, cards in report_inputs(args.examples):
        (status, svg, err), = run_pair([args.windrose], req, cards)
        p = subprocess.run([xmllint, "--noout", "-"], input=svg, capture_output=True, timeout=60)
        check(p.returncode == 0 and p.stderr == b"", "%s: xmllint: %s" % (name, p.stderr.decode(errors="replace")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wfdist", required=True)
    parser.add_argument("--windrose", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("check", choices=["against_report", "tables", "layout", "options", "errors", "output", "xml", "real_data"])
    args = parser.parse_args()
    args.wfdist, args.windrose = os.path.abspath(args.wfdist), os.path.abspath(args.windrose)
    globals()[args.check](args)
    for f in failures:
        print("FAIL:", f)
    print("%s: %s" % (args.check, "failed" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
