#!/usr/bin/env python3
"""The table of an ISD file against the table of the compressed file
obsimport makes from it, running both programs.

    against_obsimport.py OBSIMPORT WINDCLIM EXAMPLES

The speed classes sit half-way between whole knots, so that a speed falls in
the same class whether it is judged exactly or rounded to the record's whole
knots. The directional cells are then the same, except where the record
loses what the source says: a speed below half a knot (0.1 and 0.2 m/s)
with a direction is a calm in the record (00 000) and a wind of the lowest
class, 0-0.5 knots, in the table of the ISD file; and the variable hours,
which the records leave out (--variable-wind drop).
"""
import json
import os
import subprocess
import sys
import tempfile

CLASSES = ["--units", "knots", "--classes", "0.5,3.5,10.5,21.5"]


def table(windclim, path, *options):
    r = subprocess.run([windclim, "table", "--format", "json", *CLASSES, *options, path],
                       capture_output=True, check=True)
    return json.loads(r.stdout)["panels"][0]


def isd_line(hour, wind):
    line = ("0108720999098762020010100534+40167-105167FM-15+1541KXYZ V0201901N007119999919N016093199"
            "-00371-00331102051ADDGF10699199199999999999999999")
    line = line[:23] + "%02d00" % hour + line[27:]
    return line[:60] + wind + line[70:]


def main():
    obsimport, windclim, examples = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        isd = os.path.join(work, "station.isd")
        records = os.path.join(work, "station.cmp")
        subprocess.run([sys.executable, os.path.join(examples, "make_isd.py"), "--days", "60", isd],
                       check=True, capture_output=True)
        subprocess.run([obsimport, isd, "-o", records], check=True, capture_output=True)
        ours, theirs = table(windclim, isd), table(windclim, records)
        slow = sum(row[0] for row in ours["counts"])
        if slow == 0:
            failures.append("the fixture has no wind below half a knot")
        if any(row[0] != 0 for row in theirs["counts"]):
            failures.append("the records have a wind below half a knot: %s" % theirs["counts"])
        for sector, (a, b) in enumerate(zip(ours["counts"], theirs["counts"])):
            if a[1:] != b[1:]:
                failures.append("sector %d: %s from the ISD file, %s from the records" % (sector, a, b))
        if theirs["calm"] != ours["calm"] + slow:
            failures.append("calm: %s from the records, %s + %s below half a knot from the ISD file"
                            % (theirs["calm"], ours["calm"], slow))
        if ours["variable"] == 0 or theirs["variable"] != 0:
            failures.append("variable: %s from the ISD file, %s from the records"
                            % (ours["variable"], theirs["variable"]))

        # Where the record's ten-degree code is not the source's direction:
        # 95 degrees is code 10, which 16 sectors share between E and ESE;
        # the table of the ISD file keeps 95, inside E.
        odd = os.path.join(work, "odd.isd")
        with open(odd, "w") as f:
            f.write(isd_line(0, "0951N00711") + "\n")
        subprocess.run([obsimport, odd, "-o", records], check=True, capture_output=True)
        ours, theirs = table(windclim, odd), table(windclim, records)
        got = [[i for i, row in enumerate(t["counts"]) if any(row)] for t in (ours, theirs)]
        if got != [[4], [4, 5]]:
            failures.append("95 degrees: sectors %s from the ISD file, %s from the records" % tuple(got))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
