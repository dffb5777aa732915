#!/usr/bin/env python3
"""Writes an archive of station-year card files, gzip-compressed:
DIR/SSSSS-YYYY.crd.gz, one card an hour of the year (79 columns and CR LF),
winds from a seeded sequence with calms, missing and inconsistent hours.

    card_archive.py DIR STATIONS YEARS [FIRST_YEAR]

STATIONS stations (23050, 23051, ...) times YEARS years from FIRST_YEAR
(default 1990) make STATIONS x YEARS files. Years of a station past a
hundred would share their two digits, so YEARS is at most 100.
"""
import datetime
import gzip
import multiprocessing
import os
import random
import sys


def station_year(args):
    folder, station, year = args
    rng = random.Random(station * 10000 + year)
    day = datetime.date(year, 1, 1)
    lines = []
    while day.year == year:
        head = "%05d%02d%02d%02d" % (station, year % 100, day.month, day.day)
        for hour in range(24):
            r = rng.random()
            if r < 0.08:
                wind = "0000"
            elif r < 0.09:
                wind = "  %02d" % rng.randint(1, 20)
            elif r < 0.095:
                wind = "%02d00" % rng.randint(1, 36)
            else:
                wind = "%02d%02d" % (rng.randint(1, 36), rng.randint(1, 45))
            lines.append(head + "%02d" % hour + " " * 25 + wind + "    72" + " " * 30 + "3\r\n")
        day += datetime.timedelta(days=1)
    path = os.path.join(folder, "%05d-%04d.crd.gz" % (station, year))
    with gzip.open(path, "wb", compresslevel=6) as f:
        f.write("".join(lines).encode())


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    folder, stations, years = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    first = int(sys.argv[4]) if len(sys.argv) == 5 else 1990
    if years > 100:
        sys.exit("card_archive.py: at most 100 years, which the cards tell apart")
    os.makedirs(folder, exist_ok=True)
    jobs = [(folder, 23050 + s, first + y) for s in range(stations) for y in range(years)]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        pool.map(station_year, jobs)


if __name__ == "__main__":
    main()
