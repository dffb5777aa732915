#!/usr/bin/env python3
"""Imports the real observation files, expands them with sfobex, summarises
them with wfdist, and compares each import with the compressed file an
earlier conversion made of the same source.

    real_data_check.py OBSIMPORT SFOBEX WFDIST

The data folder is named by the environment variable WEATHEROBS_REAL_DATA
(it holds raw/ and real/); without it the check is skipped (status 77).

Every hour where the two compressed files differ is put in a class of
difference, each the consequence of a rule that the earlier conversion did
not follow (see EXPLANATIONS); a difference that fits no class fails the
check. The counts of each class are printed.
"""
import collections
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

FIELDS = {"ceiling": (13, 16), "direction": (16, 18), "speed": (18, 21), "temperature": (21, 24),
          "total": (24, 26), "opaque": (26, 28)}

EXPLANATIONS = {
    "variable wind has no direction": "ISD wind type V: the direction is missing; the earlier conversion kept it",
    "variable wind is dropped": "a variable wind (type V, or direction 999 with a speed) leaves its hour out "
        "(--variable-wind drop, the default); the earlier conversion kept it",
    "hour only in the earlier file": "the hour's only reports cannot be used under the rules (see the class name)",
    "24:00 is not an hour": "TMY3 hours run 01:00-24:00 (hour ending); 24:00 is not a time of day",
    "month of an earlier year comes after a later one": "TMY3 months come from different years; an hour "
        "earlier than the latest hour begun is out of order",
    "unlimited ceiling code is a height": "a generic CSV has no code for an unlimited ceiling: 77777 m is above 999",
    "hour twice in the earlier file": "local clock time repeats an hour when daylight saving time ends; "
        "one record per hour keeps the first report",
}


def run(args, stdin=None):
    return subprocess.run(args, input=stdin, capture_output=True)


def records(path):
    with open(path, "rb") as f:
        return [line.rstrip(b"\r\n").decode("ascii") for line in f if line.strip()]


def keyed(lines):
    out = collections.OrderedDict()
    for line in lines:
        out.setdefault(line[:13], line.ljust(28))
    return out


def classify(name, key, ours, theirs, source_row):
    """The class of one differing hour, or None when it fits none."""
    if ours is None:
        if name.startswith("isd") and source_row == "V":
            return "variable wind is dropped"
        if name.startswith("tmy3") and key[11:13] == "24":
            return "24:00 is not an hour"
        if name.startswith("tmy3"):
            return "month of an earlier year comes after a later one"
        return None
    if theirs is None:
        if name.startswith("tmy3") and key[11:13] == "00":
            return "24:00 is not an hour"
        return None
    differing = [f for f, (a, b) in FIELDS.items() if ours[a:b] != theirs[a:b]]
    if differing == ["direction"] and ours[16:18] == "  " and source_row == "V":
        return "variable wind has no direction"
    if differing == ["ceiling"] and ours[13:16] == "   " and theirs[13:16] == "---" and name.startswith("tmy3"):
        return "unlimited ceiling code is a height"
    return None


def main():
    data = os.environ.get("WEATHEROBS_REAL_DATA")
    if not data or not os.path.isdir(os.path.join(data, "raw")):
        print("skipped: WEATHEROBS_REAL_DATA does not name the data folder with raw/ and real/")
        return 77
    obsimport, sfobex, wfdist = sys.argv[1:4]
    raw, real = os.path.join(data, "raw"), os.path.join(data, "real")
    work = tempfile.mkdtemp(prefix="obsimport-real-")
    failures = []

    # The nycflights file holds three stations one after another: each is
    # imported from its own rows.
    nyc = os.path.join(raw, "nyc13", "weather.csv")
    with open(nyc) as f:
        header, *rows = f.read().splitlines()
    for origin in ("EWR", "JFK", "LGA"):
        with open(os.path.join(work, origin + ".csv"), "w") as f:
            f.write(header + "\n" + "".join(r + "\n" for r in rows if r.startswith(origin + ",")))
    nyc_options = ["--date-parts", "year,month,day,hour", "--dir", "wind_dir", "--speed", "wind_speed",
                   "--speed-unit", "mph", "--temp", "temp", "--temp-unit", "F", "--missing", "NA"]
    tmy = os.path.join(raw, "tmy3-gso", "723170TYA.CSV")
    jobs = [
        ("isd-klmo-00164-2020", [os.path.join(raw, "isd-klmo", "720538-00164-2020.gz"), "--year", "2020"], "00164", "20"),
        ("dwd-koeln-02667-2020", [os.path.join(raw, "dwd-koeln", "produkt_ff_stunde_20191127_20210529_02667.txt"),
                                  "--time", "MESS_DATUM", "--time-format", "%Y%m%d%H", "--dir", "D", "--speed", "F",
                                  "--speed-unit", "m/s", "--delimiter", ";", "--missing", "-999",
                                  "--station", "2667", "--year", "2020"], "02667", "20"),
        ("tmy3-gso-13723-tmy", [tmy, "--skip-lines", "1", "--time", "Date (MM/DD/YYYY),Time (HH:MM)",
                                "--time-format", "%m/%d/%Y %H:%M", "--dir", "Wdir (degrees)", "--speed", "Wspd (m/s)",
                                "--speed-unit", "m/s", "--temp", "Dry-bulb (C)", "--temp-unit", "C",
                                "--ceiling", "CeilHgt (m)", "--ceiling-unit", "m", "--total-cover", "TotCld (tenths)",
                                "--opaque-cover", "OpqCld (tenths)", "--cover-unit", "tenths", "--station", "13723"],
         "13723", "88"),
        ("nyc13-14734-2013", [os.path.join(work, "EWR.csv"), "--station", "14734", *nyc_options], "14734", "13"),
        ("nyc13-94789-2013", [os.path.join(work, "JFK.csv"), "--station", "94789", *nyc_options], "94789", "13"),
        ("nyc13-14732-2013", [os.path.join(work, "LGA.csv"), "--station", "14732", *nyc_options], "14732", "13"),
    ]
    wind_types = {}
    with subprocess.Popen(["zcat", jobs[0][1][0]], stdout=subprocess.PIPE) as p:
        for line in p.stdout:
            variable = line[64:65] == b"V" or (line[60:63] == b"999" and line[65:69] not in (b"9999", b"0000"))
            wind_types.setdefault(line[15:27].decode(), "V" if variable else chr(line[64]))

    for name, args, station, year in jobs:
        out = os.path.join(work, name + ".cmp")
        r = run([obsimport, *args, "-o", out])
        if r.returncode != 0:
            failures.append("%s: obsimport ended with %d: %s" % (name, r.returncode, r.stderr.decode()[-300:]))
            continue
        earlier = records(os.path.join(real, name + ".cmp"))
        ours, theirs = keyed(records(out)), keyed(earlier)
        classes = collections.Counter()
        if len(earlier) > len(theirs):
            classes["hour twice in the earlier file"] = len(earlier) - len(theirs)
        for key in list(theirs) + [k for k in ours if k not in theirs]:
            a, b = ours.get(key), theirs.get(key)
            if a == b:
                continue
            source = None
            if name.startswith("isd"):
                # the wind type of the report chosen: the one nearest to the hour
                source = "V" if any(t == "V" for t in _reports_near(wind_types, key)) else None
            c = classify(name, key, a, b, source)
            if c is None:
                failures.append("%s: unexplained difference at %s: ours %r, earlier %r" % (name, key, a, b))
            else:
                classes[c] += 1
        print("%s: %d hours imported, %d in the earlier file" % (name, len(ours), len(theirs)))
        for c, n in sorted(classes.items()):
            print("  %6d  %s: %s" % (n, c, EXPLANATIONS[c]))

        # Expansion and summary of the same import, dropping the hours that
        # would stop the summary.
        summarised = os.path.join(work, name + "-complete.cmp")
        r = run([obsimport, *args, "--drop-incomplete-wind", "-o", summarised])
        cards = os.path.join(work, name + ".crd")
        e = run([sfobex, summarised, cards], stdin=b"1\r\n")
        if e.returncode != 0 or not os.path.exists(cards):
            failures.append("%s: sfobex ended with %d" % (name, e.returncode))
            continue
        request = ("REAL DATA %s\r\n%s%s0112%02d\r\n  2.0  4.0  6.0  8.0 10.0\r\n" % (name[:18], station, year, 6)).encode()
        w = run([wfdist, cards], stdin=request)
        report = w.stdout.decode("ascii", "replace")
        if w.returncode != 0 or "run-time error" in w.stderr.decode("ascii", "replace"):
            failures.append("%s: wfdist ended with %d: %s" % (name, w.returncode, w.stderr.decode()[-300:]))
        else:
            lines = [l.strip() for l in report.replace("\r", "").replace("\f", "").splitlines() if l.strip()]
            calms = [l for l in lines if l.startswith("PERCENTAGE OF CALMS")][:1]
            count = lines[lines.index("Stop - Program terminated.") - 1].split()[-1] if "Stop - Program terminated." in lines else "?"
            print("  sfobex and wfdist: %s cards summarised, %s" % (count, calms[0] if calms else "no calm line"))

    failures += check_ghcnh(obsimport, os.path.join(raw, "ghcnh"), work)
    shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


# The published GHCNh samples (v1.0.1): the records each must give, worked
# out by hand from its rows. The files are not in time order and one ends
# in a line TOOSHORT: they were edited for another project's tests.
GHCNH = [
    # FM16-SPECI not used; 11:52 is hour 12, FEW only: unlimited; 15:52 with
    # temperature quality 7: missing; 05:52 after 2025: out of order; TOOSHORT unreadable
    ("GHCNh_USW00013967_por.psv", [], 0, ["1396723010312---27010 410300", "1396725020316---23011   0300"]),
    # 1931: a calm with an empty direction failed by the winds check (w) and
    # a base height without a cover; the specials are not used
    ("GHCNh_USW00024135_por.psv", [], 0,
     ["2413531040615   00000 38    ", "241352501052203430003 291010", "2413525021323048       91010"]),
    # VRB / V-Variable: marked variable, so its one hour is dropped by
    # default, written with a blank direction or as a calm when asked
    ("GHCNh_USW00026442_por.psv", [], 1, None),
    ("GHCNh_USW00026442_por.psv", ["--variable-wind", "blank"], 0, ["2644205061018---  002 530400"]),
    ("GHCNh_USW00026442_por.psv", ["--variable-wind", "calm"], 0, ["2644205061018---00000 530400"]),
    # no WMO number in the name and no digits at the end of the ID
    ("GHCNh_FPI0000NTAT_por.psv", [], 2, None),
    ("GHCNh_FPI0000NTAT_por.psv", ["--station", "91948"], 0, None),
]


def check_ghcnh(obsimport, folder, work):
    failures = []
    for name, args, status, expected in GHCNH:
        out = os.path.join(work, name + ".cmp")
        r = run([obsimport, os.path.join(folder, name), *args, "-o", out])
        if r.returncode != status:
            failures.append("%s: obsimport ended with %d: %s" % (name, r.returncode, r.stderr.decode()[-300:]))
            continue
        if status != 0:
            continue
        got = records(out)
        if expected is not None and [g.ljust(28) for g in got] != expected:
            failures.append("%s %s: records %r, expected %r" % (name, " ".join(args), got, expected))
        print("%s: %d hours imported" % (name, len(got)))
    return failures


def _reports_near(wind_types, key):
    """The wind types of the reports of the hour of `key` (half an hour either side)."""
    h = datetime.datetime(2000 + int(key[5:7]), int(key[7:9]), int(key[9:11]), int(key[11:13]))
    for minutes in range(-30, 30):
        stamp = (h + datetime.timedelta(minutes=minutes)).strftime("%Y%m%d%H%M")
        if stamp in wind_types:
            yield wind_types[stamp]


if __name__ == "__main__":
    sys.exit(main())
