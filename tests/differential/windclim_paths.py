#!/usr/bin/env python3
"""Whole runs of windclim table with its fast paths against the same runs on
the general path alone (WEATHEROBS_GENERAL_PATH=1): standard output, standard
error and exit status must be the same bytes.

The card files are a few read buffers long (plain and gzip), with damaged
cards placed at random and just around the buffer boundaries; each is run
under a set of options covering every choice of hours, panels and classes,
alone and with others in one run, and from standard input.

The ISD files (given MAKE_ISD) are two generated station-years, many read
blocks long, damaged as obsimport's own comparison of its threads damages
them (lines that cannot be read, empty lines, CR LF, reports out of order,
a line over 1 MiB, runs of lines that cannot be read); plain they are read
in blocks by several threads and their common lines without the record,
gzip or from standard input line by line, under the same options.

    windclim_paths.py WINDCLIM [MAKE_ISD]
"""
import gzip
import os
import random
import subprocess
import sys
import tempfile

from obsimport_threads import damage as damage_isd

READ_BUFFER = (1 << 20) + (1 << 16)  # the line reader's buffer
CARD = 81  # 79 columns and CR LF

OPTIONS = [
    [],
    ["--sectors", "36", "--split", "none", "--units", "knots", "--by", "year"],
    ["--sectors", "8", "--by", "month", "--months", "11-02", "--hours", "22-04"],
    ["--by", "season", "--years", "1990-1993", "--calm-below", "1.5", "--format", "csv"],
    ["--by", "hour", "--station", "23051", "--units", "mph", "--classes", "3,9,27"],
    ["--sectors", "12", "--units", "km/h", "--classes", "1,2,3,4,5,6,7,8,9,10,11,12,50",
     "--format", "text", "--hours", "0-0"],
]


def card(station, time, code, knots):
    year, month, day, hour = time
    head = "%05d%02d%02d%02d%02d" % (station, year % 100, month, day, hour)
    return head + " " * 25 + "%02d%02d" % (code, knots) + "   " + " 72" + " " * 30 + "3"


def damage(line, rng):
    choice = rng.randrange(8)
    if choice == 0:
        i = rng.randrange(13)
        return line[:i] + rng.choice(" x-}") + line[i + 1:]
    if choice == 1:
        i = 38 + rng.randrange(4)
        return line[:i] + rng.choice(" x-,") + line[i + 1:]
    if choice == 2:
        return line[:40] + rng.choice("}JR") + line[41:]
    if choice == 3:
        return line[:rng.randrange(len(line))]
    if choice == 4:
        return line + "x"
    if choice == 5:
        i = rng.randrange(len(line))
        return line[:i] + "\r" + line[i + 1:]
    if choice == 6:
        return ""
    return line[:11] + "25" + line[13:]


def cards(rng, count, damaged_at):
    """Hourly cards of three stations over some years, as CR LF lines."""
    lines = []
    station, time = 23050, [1988, 1, 1, 0]
    for i in range(count):
        if rng.random() < 0.0005:
            station = 23050 + rng.randrange(3)
        code = 0 if rng.random() < 0.1 else rng.randint(1, 38)
        knots = 0 if code == 0 and rng.random() < 0.8 else rng.randrange(100)
        line = card(station, time, code, knots)
        if i in damaged_at:
            line = damage(line, rng)
        lines.append(line)
        time[3] += 1
        if time[3] == 24:
            time[2:] = [time[2] + 1, 0]
            if time[2] > 28:
                time[1:3] = [time[1] + 1, 1]
                if time[1] > 12:
                    time[:2] = [time[0] + 1, 1]
    return "".join(line + "\r\n" for line in lines).encode()


def run(argv, general, stdin=None):
    env = dict(os.environ)
    env.pop("WEATHEROBS_GENERAL_PATH", None)
    if general:
        env["WEATHEROBS_GENERAL_PATH"] = "1"
    p = subprocess.run(argv, input=stdin, capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout, p.stderr


def compare_isd(windclim, make_isd, tmp, rng, statuses):
    """The ISD trials: the runs made and those that differ."""
    source = os.path.join(tmp, "years.isd")
    subprocess.run([sys.executable, make_isd, "--years", "2019-2020", source], check=True)
    with open(source, encoding="ascii") as f:
        lines = f.read().split("\n")[:-1]
    failures = ran = 0
    for trial in range(4):
        damaged = damage_isd(rng, list(lines))
        if trial == 2:
            damaged[0:0] = ["  ", ""]  # blank lines before the first
        if trial == 3:
            for at in sorted(rng.sample(range(len(damaged)), 3), reverse=True):
                damaged[at:at] = ["x", "x\r", ""] * 20000
        text = ("\n".join(damaged) + ("\n" if trial != 1 else "")).encode()
        plain = os.path.join(tmp, "in.isd")
        with open(plain, "wb") as f:
            f.write(text)
        gz = plain + ".gz"
        with gzip.open(gz, "wb") as f:
            f.write(text)
        for options in OPTIONS + [["--station", "72099"], ["--by", "month", "--units", "m/s"]]:
            for inputs, stdin in (([plain], None), ([plain, gz], None), (["-"], text)):
                argv = [windclim, "table"] + options + inputs
                fast, general = run(argv, False, stdin), run(argv, True, stdin)
                ran += 1
                statuses[general[0]] = statuses.get(general[0], 0) + 1
                if fast != general:
                    failures += 1
                    print("ISD trial %d differs:" % trial, " ".join(argv[1:]), "status", fast[0],
                          general[0], fast[2][:300], general[2][:300])
    return ran, failures


def main():
    windclim = sys.argv[1]
    rng = random.Random(42)
    count = 3 * READ_BUFFER // CARD
    boundary = READ_BUFFER // CARD
    files = {
        "clean": set(),
        "damaged": {rng.randrange(count) for _ in range(40)},
        "at the buffer's edge": {boundary - 1, boundary, boundary + 1},
        "one bad card": {rng.randrange(count)},
    }
    failures = 0
    ran = 0
    statuses = {}
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for name, damaged_at in files.items():
            data = cards(rng, count, damaged_at)
            path = os.path.join(tmp, name.replace(" ", "-") + ".crd")
            with open(path, "wb") as f:
                f.write(data)
            paths.append(path)
        with open(paths[0], "rb") as f:
            clean = f.read()
        gz = os.path.join(tmp, "clean.crd.gz")
        with gzip.open(gz, "wb") as f:
            f.write(clean)
        runs = [[p] for p in paths] + [[gz], [paths[0], gz]]
        for options in OPTIONS:
            for inputs in runs:
                argv = [windclim, "table"] + options + inputs
                fast, general = run(argv, False), run(argv, True)
                ran += 1
                statuses[general[0]] = statuses.get(general[0], 0) + 1
                if fast != general:
                    failures += 1
                    print("differ:", " ".join(argv[1:]), "status", fast[0], general[0],
                          fast[2][:200], general[2][:200])
            argv = [windclim, "table"] + options + ["-"]
            if run(argv, False, clean) != run(argv, True, clean):
                failures += 1
                print("differ on standard input:", " ".join(options))
        if len(sys.argv) > 2:
            isd_ran, isd_failures = compare_isd(windclim, sys.argv[2], tmp, rng, statuses)
            ran += isd_ran
            failures += isd_failures
    print("checked %d runs (by exit status: %s), %d differ" % (ran, statuses, failures))
    # Both a table and an error, or the files did not show what they are for.
    return 1 if failures or len(statuses) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
