#!/usr/bin/env python3
"""The two programs joined by a card file.

    expand_and_summarise.py SFOBEX WFDIST COMPRESSED

Expands the compressed file with sfobex (option 1), summarises the cards with
wfdist over the file's months for a few sets of speed classes, and checks
the report's count rows, class totals, observation and calm counts against
counts worked out here from the compressed file alone. The compressed file
must hold one station and year and no wind speed of 100 knots or more.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile


def single(x):
    """x rounded to a 32-bit real."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


KNOTS_TO_MPS = single(0.51444)


def integer(text):
    text = text.replace(" ", "")
    return int(text) if text not in ("", "+", "-") else 0


def expected_counts(lines, limits):
    """Direction code -> counts by class, class totals, observations, calms."""
    n = len(limits) + 1 if limits else 1
    rows = {d: [0] * n for d in range(1, 37)}
    totals = [0] * n
    observations = calms = 0
    for line in lines:
        direction = integer(line[16:18])
        speed = integer(line[18:21])
        observations += 1
        if direction == 0 and speed == 0:
            calms += 1
            continue
        assert 1 <= direction <= 36 and 0 < speed < 100, line
        mps = single(speed * KNOTS_TO_MPS)
        k = next((i for i, lim in enumerate(limits) if single(lim) > mps), n - 1)
        rows[direction][k] += 1
        totals[k] += 1
    return rows, totals, observations, calms


def parse_report(text, n):
    """The count page's rows, its class totals, and the two closing counts."""
    width = n + 1 if n == 1 else n + 2
    rows, totals = {}, None
    for line in text.split("\r\n"):
        fields = line.split()
        if totals is None and len(fields) == width and all(f.isdigit() for f in fields):
            rows.setdefault(int(fields[0]), [int(f) for f in fields[1:1 + n]])
        elif totals is None and fields[:1] == ["TOTAL"] and len(fields) == n + 1:
            totals = [int(f) for f in fields[1:]]
    observations = re.search(r"TOTAL NUMBER OF OBSERVATIONS = +(\d+)", text)
    calms = re.search(r"TOTAL NUMBER OF CALMS = +(\d+)", text)
    return rows, totals, int(observations.group(1)), int(calms.group(1))


def run(program, args, stdin, cwd):
    done = subprocess.run([program] + args, input=stdin, cwd=cwd, capture_output=True)
    if done.returncode != 0:
        sys.exit("%s exited with %d:\n%s" % (program, done.returncode, done.stderr.decode("latin-1")))
    return done.stdout.decode("latin-1")


def main():
    sfobex, wfdist, compressed = sys.argv[1:4]
    with open(compressed, "rb") as f:
        lines = [l.rstrip("\r") for l in f.read().decode("ascii").split("\n") if l.strip("\r")]
    station, year = integer(lines[0][0:5]), integer(lines[0][5:7])
    months = [integer(l[7:9]) for l in lines]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copy(compressed, os.path.join(scratch, "data.cmp"))
        run(sfobex, ["data.cmp", "cards.crd"], b"1\r\n", scratch)
        size = os.path.getsize(os.path.join(scratch, "cards.crd"))
        if size != 81 * len(lines):
            failures.append("card file of %d bytes for %d records" % (size, len(lines)))
        for limits in ([], [3.0, 5.0], [1.5, 3.1, 5.1, 8.2, 10.8]):
            n = len(limits) + 1 if limits else 1
            request = "%-28s\r\n%5d%2d%2d%2d%2d\r\n%s\r\n" % (
                "ROUND TRIP %d CLASSES" % n, station, year, min(months), max(months), n,
                "".join("%5.1f" % x for x in (limits + [0.0] * 5)[:5]))
            report = run(wfdist, ["cards.crd"], request.encode("ascii"), scratch)
            got = parse_report(report, n)
            want = expected_counts(lines, limits)
            for label, g, w in zip(("count rows", "class totals", "observations", "calms"), got, want):
                if g != w:
                    failures.append("%d classes, %s: report %s, expected %s" % (n, label, g, w))
    if failures:
        sys.exit("\n".join(failures))
    print("%d records, counts agree" % len(lines))


if __name__ == "__main__":
    main()
