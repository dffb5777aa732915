#!/usr/bin/env python3
"""windclim table on the real observation files: each is read, and its
hours are exactly those obsimport writes from it (every hour, variable
winds kept with --variable-wind blank), counted five ways.

    real_data_check.py OBSIMPORT WINDCLIM

The data folder is named by WEATHEROBS_REAL_DATA (it holds raw/); without
it the check is skipped (status 77).
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    data = os.environ.get("WEATHEROBS_REAL_DATA")
    if not data or not os.path.isdir(os.path.join(data, "raw")):
        print("WEATHEROBS_REAL_DATA is not set: skipped")
        return 77
    obsimport, windclim = sys.argv[1:3]
    raw = os.path.join(data, "raw")
    ghcnh = os.path.join(raw, "ghcnh")
    cases = [
        [os.path.join(raw, "isd-klmo", "720538-00164-2020.gz")],
        [os.path.join(raw, "dwd-koeln", "produkt_ff_stunde_20191127_20210529_02667.txt"),
         "--time", "MESS_DATUM", "--time-format", "%Y%m%d%H", "--dir", "D", "--speed", "F",
         "--speed-unit", "m/s", "--delimiter", ";", "--missing", "-999", "--station", "2667"],
        [os.path.join(raw, "tmy3-gso", "723170TYA.CSV"), "--skip-lines", "1",
         "--time", "Date (MM/DD/YYYY),Time (HH:MM)", "--time-format", "%m/%d/%Y %H:%M",
         "--dir", "Wdir (degrees)", "--speed", "Wspd (m/s)", "--speed-unit", "m/s",
         "--station", "13723"],
        [os.path.join(raw, "nyc13", "weather.csv"), "--date-parts", "year,month,day,hour",
         "--dir", "wind_dir", "--speed", "wind_speed", "--speed-unit", "mph", "--missing", "NA",
         "--station", "14734"],
    ] + [[os.path.join(ghcnh, n)] for n in sorted(os.listdir(ghcnh)) if n.endswith(".psv")]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        records = os.path.join(work, "out.cmp")
        for args in cases:
            name = os.path.basename(args[0])
            extra = ["--station", "91948"] if name.startswith("GHCNh_FPI") else []
            r = subprocess.run([windclim, "table", "--format", "json", *args, *extra], capture_output=True)
            if r.returncode != 0:
                failures.append("%s: windclim ended with %d: %s" % (name, r.returncode, r.stderr.decode()[-300:]))
                continue
            p = json.loads(r.stdout)["panels"][0]
            five = p["directional"] + p["calm"] + p["variable"] + p["missing"] + p["inconsistent"]
            if five != p["hours"] or p["inconsistent"] != 0:
                failures.append("%s: five ways %s, hours %s" % (name, five, p["hours"]))
            o = subprocess.run([obsimport, *args, *extra, "--variable-wind", "blank", "-o", records],
                               capture_output=True)
            if o.returncode != 0:
                failures.append("%s: obsimport ended with %d" % (name, o.returncode))
                continue
            with open(records, "rb") as f:
                written = sum(1 for line in f if line.strip())
            if written != p["hours"]:
                failures.append("%s: %d hours, obsimport wrote %d" % (name, p["hours"], written))
            print("%s: %d hours, %d calm, %d variable, %d missing" % (name, p["hours"], p["calm"],
                                                                     p["variable"], p["missing"]))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
