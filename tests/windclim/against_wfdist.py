#!/usr/bin/env python3
"""Runs windclim and wfdist on the same cards, month window and class
limits: with 36 sectors the directional counts of windclim are the cells of
wfdist's count page, code by code and class by class, and wfdist's calms
are windclim's calms and its missing hours (the cards with a blank wind,
which wfdist reads as 0 and 0). Each windclim run is made again on the
general path alone (WEATHEROBS_GENERAL_PATH=1), which must give the same
bytes.

    against_wfdist.py WFDIST WINDCLIM EXAMPLES

Runs on the example cards, on random cards with blank winds, and, when
WEATHEROBS_REAL_DATA names the data folder, on its real/*.crd files that
wfdist reads to the end.
"""
import glob
import json
import os
import random
import re
import subprocess
import sys
import tempfile

LIMITS = ["1.5", "3.1", "5.1", "8.2", "10.8"]
failures = []


def wfdist_counts(wfdist, cards, request):
    run = subprocess.run([wfdist, cards], input=request.encode(), capture_output=True)
    page = run.stdout.decode("ascii", "replace").replace("\r", "")
    first = page.split("TOTAL NUMBER OF CALMS")[0]
    calms = int(re.search(r"TOTAL NUMBER OF CALMS =\s*(\d+)", page).group(1)) if "CALMS" in page else None
    rows = {}
    for line in first.split("\n"):
        fields = line.split()
        if len(fields) == len(LIMITS) + 3 and all(f.isdigit() for f in fields):
            rows[int(fields[0])] = [int(f) for f in fields[1:-1]]
    return rows, calms


def windclim_table(windclim, cards, months):
    """The table's panel; the general path alone must write the same bytes."""
    args = [windclim, "table", "--format", "json", "--sectors", "36", "--classes",
            ",".join(LIMITS), "--months", months, "--century", "19", cards]
    run = subprocess.run(args, capture_output=True, check=True)
    general = subprocess.run(args, capture_output=True, check=True,
                             env=dict(os.environ, WEATHEROBS_GENERAL_PATH="1"))
    if general.stdout != run.stdout:
        failures.append("%s: the general path writes another table" % cards)
    return json.loads(run.stdout)["panels"][0]


def compare(name, wfdist, windclim, cards, station, year, first, last):
    request = "%-28s\n%05d%02d%02d%02d%02d\n%s\n" % (
        "CHECK", station, year, first, last, len(LIMITS) + 1,
        "".join("%5s" % l for l in LIMITS))
    rows, calms = wfdist_counts(wfdist, cards, request)
    if calms is None:
        return False
    panel = windclim_table(windclim, cards, "%02d-%02d" % (first, last))
    for code in range(1, 37):
        expected = rows.get(code, [0] * (len(LIMITS) + 1))
        got = panel["counts"][code % 36]
        if got != expected:
            failures.append("%s: code %d: windclim %s, wfdist %s" % (name, code, got, expected))
    if panel["calm"] + panel["missing"] != calms:
        failures.append("%s: wfdist %d calms, windclim %d calms and %d missing"
                        % (name, calms, panel["calm"], panel["missing"]))
    if panel["inconsistent"] or panel["variable"]:
        failures.append("%s: inconsistent or variable hours on cards wfdist reads" % name)
    return True


def random_cards(path, seed):
    rng = random.Random(seed)
    with open(path, "w", newline="") as f:
        for month in range(1, 13):
            for day in range(1, 29):
                for hour in range(0, 24, 3):
                    kind = rng.random()
                    if kind < 0.08:
                        wind = "    "
                    elif kind < 0.15:
                        wind = "0000"
                    else:
                        wind = "%02d%02d" % (rng.randint(1, 36), rng.randint(1, 60))
                    line = "%05d%02d%02d%02d%02d" % (12345, 97, month, day, hour)
                    f.write((line + " " * 25 + wind).ljust(79) + "\r\n")


def main():
    wfdist, windclim, examples = sys.argv[1:4]
    if not compare("examples/cards.dat", wfdist, windclim, os.path.join(examples, "cards.dat"),
                   93721, 88, 1, 3):
        failures.append("examples/cards.dat: wfdist wrote no count page")
    with tempfile.TemporaryDirectory() as scratch:
        for seed, (first, last) in enumerate([(1, 12), (3, 8), (6, 6), (11, 12)]):
            path = os.path.join(scratch, "random%d.crd" % seed)
            random_cards(path, seed)
            name = "random cards %d, months %d-%d" % (seed, first, last)
            if not compare(name, wfdist, windclim, path, 12345, 97, first, last):
                failures.append(name + ": wfdist wrote no count page")
    real = os.environ.get("WEATHEROBS_REAL_DATA")
    if real:
        compared = 0
        for path in sorted(glob.glob(os.path.join(real, "real", "*.crd")))[:20]:
            with open(path, "rb") as f:
                first_card = f.readline().decode("ascii", "replace")
            if len(first_card) < 13 or not first_card[:7].isdigit():
                continue
            if compare(os.path.basename(path), wfdist, windclim, path, int(first_card[:5]),
                       int(first_card[5:7]), 1, 12):
                compared += 1
        print("real data: %d card files compared" % compared)
    else:
        print("real data: WEATHEROBS_REAL_DATA is not set; the real card files are skipped")
    for failure in failures[:20]:
        print("FAIL:", failure)
    print("against wfdist: %s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
