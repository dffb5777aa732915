#!/usr/bin/env python3
"""GHCNh through the three programs: a generated station's two months in
the v1.1.0 layout (calms, light winds, specials and daily summaries; no
variable winds, whose record is the run's choice) imported by obsimport,
then expanded by sfobex and summarised by wfdist, with the report's counts
checked against the compressed file by expand_and_summarise.py.

    ghcnh_chain.py OBSIMPORT SFOBEX WFDIST
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "examples", "make_ghcnh.py")


def main():
    obsimport, sfobex, wfdist = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="ghcnh-chain-")
    try:
        source = os.path.join(work, "GHCNh_USW00013967_2024.psv.gz")
        subprocess.run([sys.executable, GENERATOR, "--layout", "1.1.0", "--year", "2024", "--days", "60",
                        "--no-variable", "--gzip", source], check=True)
        compressed = os.path.join(work, "station.cmp")
        r = subprocess.run([obsimport, source, "--drop-incomplete-wind", "-o", compressed], capture_output=True)
        if r.returncode != 0:
            print("obsimport ended with %d: %s" % (r.returncode, r.stderr.decode()[-500:]))
            return 1
        with open(compressed, "rb") as f:
            records = f.read().split(b"\r\n")[:-1]
        # 60 days of hours, less those without a complete wind
        if not 1300 <= len(records) <= 1440 or any(not r.startswith(b"1396724") for r in records):
            print("unexpected records: %d, first %r" % (len(records), records[:1]))
            return 1
        return subprocess.run([sys.executable, os.path.join(HERE, "expand_and_summarise.py"), sfobex, wfdist,
                               compressed]).returncode
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
