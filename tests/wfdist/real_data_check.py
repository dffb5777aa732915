#!/usr/bin/env python3
"""Runs wfdist over real observation cards and compares every byte of its
output with the model of the end-to-end fixtures (make_fixtures.py).

    real_data_check.py WFDIST

The cards are the *.crd files in the folder "real" under the folder named by
the environment variable WEATHEROBS_REAL_DATA. Without it the check is
skipped (exit status 77).
"""

import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e", "wfdist"))
import make_fixtures as model  # noqa: E402

SKIP = 77

# (classes, first month, last month, limits line) for every card file.
REQUESTS = [
    (6, 1, 12, "  1.5  3.1  5.1  8.2 10.8"),
    (1, 6, 8, "  2.0"),
    (2, 2, 2, "  5.0"),
    (3, 11, 12, "  2.0  5.0"),
    (4, 12, 1, "  1.0  2.0  3.0"),
    (5, 4, 9, "   .5    1    2    4"),
]


def main():
    root = os.environ.get("WEATHEROBS_REAL_DATA")
    if not root:
        print("skipped: WEATHEROBS_REAL_DATA is not set (the data folder holding raw/ and real/)")
        return SKIP
    program = os.path.abspath(sys.argv[1])
    paths = sorted(glob.glob(os.path.join(root, "real", "*.crd")))
    if not paths:
        print("skipped: no card files (*.crd) in %s" % os.path.join(root, "real"))
        return SKIP
    failures = 0
    for path in paths:
        with open(path, newline="", encoding="latin-1") as f:
            cards = f.read()
        station, year = int(cards[0:5]), int(cards[5:7])
        for n, first, last, limits in REQUESTS:
            stdin = "REAL %s\n%5d%2d%2d%2d%2d\n%s\n" % (
                os.path.basename(path)[:23], station, year, first, last, n, limits)
            want = model.expected_run(stdin, ["cards.crd"], {"cards.crd": cards})
            with tempfile.TemporaryDirectory() as scratch:
                os.symlink(path, os.path.join(scratch, "cards.crd"))
                run = subprocess.run([program, "cards.crd"], input=stdin.encode("latin-1"),
                                     capture_output=True, cwd=scratch)
            got = (run.stdout.decode("latin-1"), run.stderr.decode("latin-1"), run.returncode)
            label = "%s N=%d months %d-%d" % (os.path.basename(path), n, first, last)
            if got != want:
                failures += 1
                print("FAIL", label)
                for name, g, w in zip(("stdout", "stderr", "status"), got, want):
                    if g != w:
                        print("  %s differs: got %r..., expected %r..." % (name, str(g)[:200],
                                                                          str(w)[:200]))
            else:
                print("ok  ", label, "(status %d, %d bytes)" % (got[2], len(got[0])))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
