#!/usr/bin/env python3
"""Whole runs of obsimport on plain full-format files, read by several
threads, against the same runs read by one thread line by line
(WEATHEROBS_GENERAL_PATH=1): the record file, standard output, standard
error and exit status must be the same bytes.

The files are two generated station-years, many read blocks long, with
damage placed at random and around the block boundaries: lines that cannot
be read, empty lines, CR LF, reports out of order, a line over 1 MiB and a
last line without a line end; the last trial adds runs of short lines that
cannot be read, several blocks long.

    obsimport_threads.py OBSIMPORT MAKE_ISD
"""
import os
import random
import subprocess
import sys
import tempfile

BLOCK = 256 * 1024  # the bytes a thread takes at a time


def damage(rng, lines):
    spots = set(rng.sample(range(len(lines)), 60))
    offsets, at = [], 0
    for i, line in enumerate(lines):
        offsets.append(at)
        at += len(line) + 1
    for k in range(1, at // BLOCK + 1):
        near = min(range(len(lines)), key=lambda i: abs(offsets[i] - k * BLOCK))
        spots.update(range(near - 2, near + 3))
    changes = [
        lambda l: l[:60] + "x" + l[61:],           # a wind direction that is not digits
        lambda l: l[:50],                           # shorter than 105 columns
        lambda l: "",                               # an empty line
        lambda l: l + "\r",                         # CR LF
        lambda l: l[:15] + "2019013" + l[22:],      # an invalid date
        lambda l: l[:23] + "00" + l[25:],           # an hour before the latest begun
    ]
    for i in sorted(spots):
        if 0 < i < len(lines):
            lines[i] = rng.choice(changes)(lines[i])
    i = rng.randrange(len(lines))
    lines[i] = lines[i] + "x" * (1 << 20)
    return lines


def run(argv, general, cwd):
    env = dict(os.environ)
    env.pop("WEATHEROBS_GENERAL_PATH", None)
    if general:
        env["WEATHEROBS_GENERAL_PATH"] = "1"
    p = subprocess.run(argv, capture_output=True, env=env, cwd=cwd, timeout=120)
    written = b""
    if os.path.exists(os.path.join(cwd, "out.cmp")):
        with open(os.path.join(cwd, "out.cmp"), "rb") as f:
            written = f.read()
        os.unlink(os.path.join(cwd, "out.cmp"))
    return p.returncode, p.stdout, p.stderr, written


def main():
    obsimport, make_isd = os.path.abspath(sys.argv[1]), sys.argv[2]
    rng = random.Random(9)
    failures = runs = 0
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "years.isd")
        subprocess.run([sys.executable, make_isd, "--years", "2019-2020", source], check=True)
        with open(source, encoding="ascii") as f:
            lines = f.read().split("\n")[:-1]
        for trial in range(4):
            damaged = damage(rng, list(lines))
            if trial == 3:
                for at in sorted(rng.sample(range(len(damaged)), 3), reverse=True):
                    damaged[at:at] = ["x", "x\r", ""] * 100000
            text = "\n".join(damaged) + ("\n" if trial != 1 else "")
            with open(os.path.join(tmp, "in.isd"), "w", encoding="ascii", newline="") as f:
                f.write(text)
            cases = [
                ("to a file", ["in.isd", "-o", "out.cmp"]),
                ("to standard output, one year", ["in.isd", "--year", "2020", "--drop-incomplete-wind"]),
                ("two inputs", ["in.isd", "in.isd", "--station", "723", "-o", "out.cmp"]),
            ]
            for name, args in cases:
                runs += 1
                threads, general = (run([obsimport] + args, g, tmp) for g in (False, True))
                if threads != general:
                    failures += 1
                    for what, a, b in zip(("exit status", "stdout", "stderr", "out.cmp"), threads, general):
                        if a != b:
                            print("trial %d, %s: %s differs:\n  threads %r\n  one     %r"
                                  % (trial, name, what, a if isinstance(a, int) else a[:400],
                                     b if isinstance(b, int) else b[:400]))
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
