#!/usr/bin/env python3
"""A generated CSV through the three programs, each stage held to what the
input means: obsimport makes the compressed records (28 columns), sfobex
expands them to cards (79 columns), and wfdist counts the cards of a month
window by direction and speed class.

Three days that cross from July into August, every hour with a complete
wind (calms among them, one given with a direction), in the record's own
units where the generic CSV allows (knots, degrees Fahrenheit, tenths) and
in feet and degrees elsewhere; some temperatures, ceilings and covers are
missing, so that the opaque cover of a card comes from each of its three
sources.

    csv_chain.py OBSIMPORT SFOBEX WFDIST
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expand_and_summarise import expected_counts, parse_report  # noqa: E402

STATION = 72504
DAYS = [(1985, 7, 30), (1985, 7, 31), (1985, 8, 1)]


def hours(rng):
    """The generated hours: (year, month, day, hour, degrees, knots,
    temperature, ceiling in feet, total, opaque), None for a missing value."""
    out = []
    for year, month, day in DAYS:
        for hour in range(24):
            if rng.random() < 0.12:
                # a calm, now and then with the direction it was read with
                degrees, knots = (rng.choice([0, 270]), 0)
            else:
                code = rng.randint(1, 36)
                # degrees that round to the code; 0 degrees is north too
                degrees = rng.choice([0, 2, 355, 360]) if code == 36 else code * 10 + rng.randint(-5, 4)
                knots = rng.randint(1, 99)
            temperature = None if rng.random() < 0.1 else rng.randint(-20, 105)
            ceiling = None if rng.random() < 0.3 else rng.choice([300, 6900, 6949, 6950, 7000, 25000])
            total = None if rng.random() < 0.3 else rng.randint(0, 10)
            opaque = None if rng.random() < 0.5 else rng.randint(0, total if total is not None else 10)
            out.append((year, month, day, hour, degrees, knots, temperature, ceiling, total, opaque))
    return out


def csv_text(rows):
    def field(v):
        return "" if v is None else str(v)

    lines = ["time,dir,speed,temp,ceiling,total,opaque"]
    for y, m, d, h, degrees, knots, temperature, ceiling, total, opaque in rows:
        lines.append("%04d-%02d-%02dT%02d:00,%d,%d,%s,%s,%s,%s" % (
            y, m, d, h, degrees, knots, field(temperature), field(ceiling), field(total), field(opaque)))
    return "\n".join(lines) + "\n"


def direction_code(degrees, knots):
    """Tens of degrees, floor((degrees + 5) / 10), 0 becoming 36; a calm is 0."""
    if knots == 0:
        return 0
    code = (degrees + 5) // 10
    return 36 if code == 0 else code


def record(row):
    """The compressed record the hour means, without its line end."""
    y, m, d, h, degrees, knots, temperature, ceiling, total, opaque = row
    text = "%05d%02d%02d%02d%02d" % (STATION, y % 100, m, d, h)
    text += "   " if ceiling is None else "%03d" % ((ceiling + 50) // 100)
    text += "%02d%03d" % (direction_code(degrees, knots), knots)
    if temperature is None:
        text += "   "
    elif temperature < 0:
        text += "-%02d" % -temperature
    else:
        text += "%3d" % temperature
    text += "".join("  " if c is None else "%02d" % c for c in (total, opaque))
    assert len(text) == 28
    return text


def cover(pair):
    """One card column from a cover's two columns: ten tenths is "-"."""
    return "-" if pair == "10" else pair[1]


def card(rec):
    """The card the expansion makes of a compressed record, CR LF included."""
    ceiling, direction, speed, temperature = rec[13:16], rec[16:18], rec[18:21], rec[21:24]
    total, opaque = rec[24:26], rec[26:28]
    if opaque.strip():
        column79 = cover(opaque)
    elif total.strip():
        column79 = cover(total)
    elif not ceiling.strip():
        column79 = " "
    else:
        column79 = "7" if ceiling < "070" else "0"
    text = (rec[:13] + ceiling + " " * 22 + direction + speed[1:] + " " * 4 + temperature + " " * 6
            + (cover(total) if total.strip() else " ") + " " * 22 + column79)
    assert len(text) == 79
    return text + "\r\n"


def run(args, stdin, cwd):
    done = subprocess.run(args, input=stdin, cwd=cwd, capture_output=True)
    if done.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (os.path.basename(args[0]), done.returncode,
                                             done.stderr.decode("latin-1")[-800:]))
    return done.stdout.decode("latin-1")


def main():
    obsimport, sfobex, wfdist = (os.path.abspath(p) for p in sys.argv[1:4])
    rows = hours(random.Random(28))
    records = [record(r) for r in rows]
    failures = []
    with tempfile.TemporaryDirectory(prefix="csv-chain-") as work:
        with open(os.path.join(work, "hours.csv"), "w") as f:
            f.write(csv_text(rows))
        run([obsimport, "hours.csv", "--station", str(STATION), "--time", "time", "--dir", "dir",
             "--speed", "speed", "--speed-unit", "knots", "--temp", "temp", "--temp-unit", "F",
             "--ceiling", "ceiling", "--ceiling-unit", "ft", "--total-cover", "total",
             "--opaque-cover", "opaque", "--cover-unit", "tenths", "-o", "data.cmp"], None, work)
        with open(os.path.join(work, "data.cmp"), "rb") as f:
            written = f.read().decode("latin-1")
        if written != "".join(r + "\r\n" for r in records):
            got = written.split("\r\n")
            bad = next(i for i, r in enumerate(records) if i >= len(got) or got[i] != r)
            failures.append("compressed record %d: %r, expected %r" % (
                bad + 1, got[bad] if bad < len(got) else None, records[bad]))

        run([sfobex, "data.cmp", "cards.crd"], b"1\r\n", work)
        with open(os.path.join(work, "cards.crd"), "rb") as f:
            cards = f.read().decode("latin-1")
        expected_cards = [card(r) for r in records]
        if cards != "".join(expected_cards):
            got = cards.split("\r\n")
            bad = next(i for i, c in enumerate(expected_cards) if i >= len(got) or got[i] + "\r\n" != c)
            failures.append("card %d: %r, expected %r" % (
                bad + 1, got[bad] if bad < len(got) else None, expected_cards[bad][:-2]))

        # The whole period in six classes, and August alone in three: the
        # July cards are passed over.
        for first, last, limits in ((7, 8, [2.0, 4.0, 6.0, 8.0, 10.0]), (8, 8, [3.0, 6.0])):
            n = len(limits) + 1
            request = "%-28s\r\n%5d%2d%2d%2d%2d\r\n%s\r\n" % (
                "CSV CHAIN %d-%d" % (first, last), STATION, 85, first, last, n,
                "".join("%5.1f" % x for x in (limits + [0.0] * 5)[:5]))
            report = run([wfdist, "cards.crd"], request.encode("ascii"), work)
            window = [r for r in records if first <= int(r[7:9]) <= last]
            got = parse_report(report, n)
            want = expected_counts(window, limits)
            for label, g, w in zip(("count rows", "class totals", "observations", "calms"), got, want):
                if g != w:
                    failures.append("months %d-%d, %s: report %s, expected %s" % (first, last, label, g, w))
    if failures:
        sys.exit("\n".join(failures))
    print("%d hours: records, cards and counts as the input means" % len(rows))


if __name__ == "__main__":
    main()
